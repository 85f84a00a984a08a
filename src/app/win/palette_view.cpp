/*
 * Wraps a Win32 tree view for the command palette. Fill replaces the whole tree from a vector of
 * nodes, and AddSnippetNode appends single snippet nodes under the snippets root. Each tree item's
 * lParam holds an index into FFlat, a list of pointers into FNodes, their children and
 * FAddedSnippets, so NodeOf turns a tree item back into its node. Those pointers stay valid only
 * while those vectors do not reallocate. Walk visits items depth first for look-ups, text listings
 * and width measuring. The horizontal scroll bar is switched off whenever the tree is wide enough
 * to show every label.
 */
#include "app/win/palette_view.h"

#include <algorithm>

#include "base/win/wide.h"
#include "gui/win/window.h"

namespace palvetta {
namespace {

// Snippets made in one session; beyond this the palette is rebuilt instead.
constexpr std::size_t kMaxAddedSnippets = 256;

}  // namespace

TPaletteView::THeldPainting::THeldPainting(const TPaletteView& view) {
  // The system's own switch hides the window from painting without hiding it from the
  // user: it keeps the focus and its place. The tree's switch alone still lets the
  // frame change and paint.
  if (view.FHandle && (GetWindowLongPtrW(view.FHandle, GWL_STYLE) & WS_VISIBLE)) {
    FHeld = view.FHandle;
    DefWindowProcW(FHeld, WM_SETREDRAW, FALSE, 0);
  }
}

TPaletteView::THeldPainting::~THeldPainting() {
  if (!FHeld) return;
  DefWindowProcW(FHeld, WM_SETREDRAW, TRUE, 0);
  // RDW_FRAME and RDW_ERASE make the single repaint cover the frame and background as well as the
  // items.
  RedrawWindow(FHeld, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void TPaletteView::Create(HWND parent, int id) {
  FHandle = CreateControl({.Parent = parent,
                           .ClassName = WC_TREEVIEWW,
                           .Style = WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                    TVS_SHOWSELALWAYS,
                           .ExStyle = WS_EX_CLIENTEDGE,
                           .Pos = {0, 0, 100, 100},
                           .Id = id});
}

void TPaletteView::SetImages(HIMAGELIST images) {
  TreeView_SetImageList(FHandle, images, TVSIL_NORMAL);
}

// Stores the node's position in FFlat in lParam; the tree copies the text while inserting, so the
// temporary wide string need only last this call.
HTREEITEM TPaletteView::Insert(HTREEITEM parent, const TPaletteNode& node, std::size_t index) {
  const std::wstring text = Widen(node.Text);
  TVINSERTSTRUCTW insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = const_cast<wchar_t*>(text.c_str());
  insert.item.iImage = node.ImageIndex;
  insert.item.iSelectedImage = node.ImageIndex;
  insert.item.lParam = static_cast<LPARAM>(index);
  return TreeView_InsertItem(FHandle, &insert);
}

void TPaletteView::Fill(std::vector<TPaletteNode> nodes) {
  const THeldPainting held(*this);
  // Inside the held painting, the tree's own redraw switch is also off while items are deleted and
  // inserted.
  SendMessageW(FHandle, WM_SETREDRAW, FALSE, 0);
  TreeView_DeleteAllItems(FHandle);
  FNodes = std::move(nodes);
  // FFlat is built parent first, then its children, so indices follow display order: a category
  // with two entries gets 0, 1 and 2, and the next category gets 3. FAddedSnippets is cleared and
  // reserved again here so that later additions keep their addresses.
  FFlat.clear();
  FAddedSnippets.clear();
  FAddedSnippets.reserve(kMaxAddedSnippets);
  for (const TPaletteNode& node : FNodes) {
    FFlat.push_back(&node);
    const HTREEITEM parent = Insert(TVI_ROOT, node, FFlat.size() - 1);
    for (const TPaletteNode& child : node.Children) {
      FFlat.push_back(&child);
      Insert(parent, child, FFlat.size() - 1);
    }
    TreeView_Expand(FHandle, parent, TVE_EXPAND);
  }
  SendMessageW(FHandle, WM_SETREDRAW, TRUE, 0);
  FitSidewaysScrolling();
  if (const HTREEITEM first = TreeView_GetRoot(FHandle)) {
    TreeView_SelectItem(FHandle, first);
    TreeView_EnsureVisible(FHandle, first);
  }
}

void TPaletteView::AddSnippetNode(TPaletteNode node) {
  // Looks for the snippets root among the top-level items only; without one the node is dropped
  // silently.
  HTREEITEM root = TreeView_GetRoot(FHandle);
  while (root && NodeOf(root)->Kind != TPaletteNodeKind::pnSnippetsRoot) {
    root = TreeView_GetNextSibling(FHandle, root);
  }
  if (!root) return;
  // Throws once the reserved capacity is reached rather than let push_back reallocate, which would
  // leave FFlat's pointers to earlier added snippets dangling.
  if (FAddedSnippets.size() == FAddedSnippets.capacity()) {
    throw std::length_error("Too many snippets added; rebuild the palette");
  }
  FAddedSnippets.push_back(std::move(node));
  FFlat.push_back(&FAddedSnippets.back());
  Insert(root, FAddedSnippets.back(), FFlat.size() - 1);
  TreeView_Expand(FHandle, root, TVE_EXPAND);
  FitSidewaysScrolling();
}

const TPaletteNode* TPaletteView::NodeOf(HTREEITEM item) const {
  // Unknown items, failed look-ups and indices beyond FFlat all give nullptr.
  if (!item) return nullptr;
  TVITEMW data = {};
  data.mask = TVIF_PARAM;
  data.hItem = item;
  if (!TreeView_GetItem(FHandle, &data)) return nullptr;
  const auto index = static_cast<std::size_t>(data.lParam);
  return index < FFlat.size() ? FFlat[index] : nullptr;
}

const TPaletteNode* TPaletteView::Selected() const {
  return NodeOf(TreeView_GetSelection(FHandle));
}

HTREEITEM TPaletteView::ItemAt(POINT client) const {
  TVHITTESTINFO hit = {};
  hit.pt = client;
  const HTREEITEM item = TreeView_HitTest(FHandle, &hit);
  // Points on an item's indent, button or right of its label give nullptr, since only TVHT_ONITEM
  // counts.
  return (hit.flags & TVHT_ONITEM) ? item : nullptr;
}

void TPaletteView::Select(HTREEITEM item) { TreeView_SelectItem(FHandle, item); }

namespace {

// Depth first, each item before its children. A false from visit ends only the current run of
// siblings and the parents' loops go on, which is why FindByText keeps returning false once it has
// found an item.
template <class Visit>
void Walk(HWND tree, HTREEITEM item, Visit&& visit) {
  for (; item; item = TreeView_GetNextSibling(tree, item)) {
    if (!visit(item)) return;
    Walk(tree, TreeView_GetChild(tree, item), visit);
  }
}

}  // namespace

HTREEITEM TPaletteView::FindByText(std::string_view text) const {
  HTREEITEM found = nullptr;
  Walk(FHandle, TreeView_GetRoot(FHandle), [&](HTREEITEM item) {
    const TPaletteNode* node = NodeOf(item);
    if (!found && node && node->Text == text) found = item;
    return found == nullptr;
  });
  return found;
}

int TPaletteView::WidthShowingEveryRow() const {
  int right = 0;
  Walk(FHandle, TreeView_GetRoot(FHandle), [&](HTREEITEM item) {
    RECT label = {};
    // With TRUE the rectangle covers the label only; items whose rectangle cannot be had are
    // skipped.
    if (TreeView_GetItemRect(FHandle, item, &label, TRUE)) right = std::max<int>(right, label.right);
    return true;
  });
  // Label rectangles move with the horizontal scroll, so the scroll position is added back to get
  // the content's own width.
  right += GetScrollPos(FHandle, SB_HORZ);
  RECT window = {};
  RECT client = {};
  GetWindowRect(FHandle, &window);
  GetClientRect(FHandle, &client);
  // Window width minus client width counts the borders and any shown vertical scroll bar; when
  // none is shown its width is added so there is room for one. For example, labels ending at 180,
  // unscrolled, 4 pixels of border and a 17-pixel scroll bar with 2-pixel edges give 180 + 4 + 17
  // + 4 = 205.
  int frame = (window.right - window.left) - client.right;
  if (!(GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_VSCROLL)) {
    frame += GetSystemMetricsForDpi(SM_CXVSCROLL, GetDpiForWindow(FHandle));
  }
  // A little air after the longest text, as between the text and its icon.
  return right + frame + GetSystemMetricsForDpi(SM_CXEDGE, GetDpiForWindow(FHandle)) * 2;
}

void TPaletteView::ScrollSidewaysOnlyBelow(int width) {
  const LONG_PTR style = GetWindowLongPtrW(FHandle, GWL_STYLE);
  // The style is written only when TVS_NOHSCROLL has to change.
  const LONG_PTR wanted =
      width >= WidthShowingEveryRow() ? (style | TVS_NOHSCROLL) : (style & ~TVS_NOHSCROLL);
  if (wanted != style) SetWindowLongPtrW(FHandle, GWL_STYLE, wanted);
}

// For rows added or removed at the width the tree has.
void TPaletteView::FitSidewaysScrolling() {
  // Uses the window's width, frame included, to match WidthShowingEveryRow, which counts the frame
  // too.
  RECT bounds = {};
  GetWindowRect(FHandle, &bounds);
  ScrollSidewaysOnlyBelow(bounds.right - bounds.left);
}

std::vector<std::string> TPaletteView::Texts() const {
  std::vector<std::string> texts;
  Walk(FHandle, TreeView_GetRoot(FHandle), [&](HTREEITEM item) {
    // Items whose node cannot be found are left out.
    if (const TPaletteNode* node = NodeOf(item)) texts.push_back(node->Text);
    return true;
  });
  return texts;
}

}  // namespace palvetta
