#pragma once
// The command palette: a tree view showing the palette's nodes, categories expanded.
// Each tree item refers to its node by position, so the nodes stay plain data.

#include <windows.h>
#include <commctrl.h>

#include <string_view>
#include <vector>

#include "app/palette.h"

namespace palvetta {

class TPaletteView {
 public:
  // While one lives the tree paints nothing, its frame included, and afterwards it
  // paints once, whole. A shown tree repaints its frame at once each time a scroll bar
  // comes or goes, which filling and resizing it do several times over. Only the
  // outermost of nested ones acts.
  class THeldPainting {
   public:
    explicit THeldPainting(const TPaletteView& view);
    ~THeldPainting();
    THeldPainting(const THeldPainting&) = delete;
    THeldPainting& operator=(const THeldPainting&) = delete;

   private:
    HWND FHeld = nullptr;
  };

  void Create(HWND parent, int id);
  HWND Handle() const { return FHandle; }
  void SetImages(HIMAGELIST images);

  // Shows the nodes, expands the categories and selects the first node.
  void Fill(std::vector<TPaletteNode> nodes);
  // Adds a snippet node under the "Snippets" root.
  void AddSnippetNode(TPaletteNode node);

  // nullptr for no item.
  const TPaletteNode* NodeOf(HTREEITEM item) const;
  const TPaletteNode* Selected() const;
  // The tree item under a point in client coordinates, or nullptr.
  HTREEITEM ItemAt(POINT client) const;
  // The first tree item whose node text is this, or nullptr (for tests and look-ups).
  HTREEITEM FindByText(std::string_view text) const;
  void Select(HTREEITEM item);
  // The width the tree needs to show every row without scrolling sideways, with room
  // for a vertical scroll bar.
  int WidthShowingEveryRow() const;
  // Lets the tree scroll sideways only when it will be too narrow to show every label.
  // Wine's tree measures its rows a few pixels past their labels and, with its vertical
  // scroll bar shown, asks for a horizontal one while they come within a scroll bar's
  // width of its edge, then takes it away again: each paint then repaints its frame
  // four times over.
  void ScrollSidewaysOnlyBelow(int width);
  // Every node text in display order, children after their parent.
  std::vector<std::string> Texts() const;

 private:
  HTREEITEM Insert(HTREEITEM parent, const TPaletteNode& node, std::size_t index);
  void FitSidewaysScrolling();

  HWND FHandle = nullptr;
  std::vector<TPaletteNode> FNodes;
  // The nodes by the position the tree items carry: FNodes and their children.
  std::vector<const TPaletteNode*> FFlat;
  std::vector<TPaletteNode> FAddedSnippets;  // stable addresses: reserved in Fill
};

}  // namespace palvetta
