/*
 * Implements the shared behaviour of command items. A field table ties each published property's
 * name to its member, and Assign uses those names to copy properties between items of any two
 * classes through an XML element. Editor transfer runs the table's rows first and then the item's
 * own code. The Do... methods pass requests to the project lists or generation hooks when they are
 * set. DoNeedDeclaredNames prefers the run's shared table of names and otherwise builds one from
 * the project's bookmarks and subroutines.
 */
#include "model/custom_project_item.h"

#include <stdexcept>

#include "base/xml_document.h"
#include "model/declared_names.h"
#include "model/field_table.h"
#include "model/property_mapping.h"

namespace palvetta {

namespace {
// Each row binds a property name to its member, and writing, reading and editor transfer go
// through these names, so renaming a row changes the saved file format.
constexpr TField kItemFields[] = {
    fields::Flag<&TCustomProjectItem::Enabled>("Enabled"),
    fields::Text<&TCustomProjectItem::RedirectTo>("RedirectTo"),
    fields::Flag<&TCustomProjectItem::Overwrite>("Overwrite"),
    fields::Text<&TCustomProjectItem::GUID>("GUID"),
};
}  // namespace

const TClass TCustomProjectItem::Class =
    AbstractClass<TPersistent>("TCustomProjectItem", kItemFields);
const TClass TSystemProjectItem::Class = AbstractClass<TCustomProjectItem>("TSystemProjectItem");

// The properties go through a throwaway XML element rather than field by field, so the source may
// be of a different class: ReadProperties takes only what this item's own properties match.
void TCustomProjectItem::Assign(TCustomProjectItem& source) {
  TXmlDocument copy("item");
  WriteProperties(source, copy.Root());
  ReadProperties(copy.Root(), *this);
}

std::string TCustomProjectItem::GetHumanReadableText() const { return "Stub text"; }

std::string TCustomProjectItem::GetBatchText() const { return "REM Undefined item text"; }

// The item's own code runs after the table's rows, so SpecialToEditor sees the values the table
// already filled in and can overwrite them.
void TCustomProjectItem::ToEditor(TEditorValues& values) const {
  FieldsToEditor(*this, values);
  SpecialToEditor(values);
}

void TCustomProjectItem::FromEditor(const TEditorValues& values) {
  FieldsFromEditor(*this, values);
  SpecialFromEditor(values);
}

void TCustomProjectItem::DoAddSystemItem(const TClass& cls) const {
  if (FGenerationHooks) FGenerationHooks->AddSystemItem(cls);
}

// Bookmark, subroutine and variable lists come from the project, so editors get them outside a
// run; parameters, appended lines and system blocks go through the run's hooks.
void TCustomProjectItem::DoNeedLabelsList(TItemList& list) const {
  if (FProjectLists) FProjectLists->GetLabelsList(list);
}

void TCustomProjectItem::DoNeedParamList(TItemList& list) const {
  if (FGenerationHooks) FGenerationHooks->GetParamList(list);
}

void TCustomProjectItem::DoNeedSubroutinesList(TItemList& list) const {
  if (FProjectLists) FProjectLists->GetSubroutinesList(list);
}

void TCustomProjectItem::DoNeedToAppendLines(const TStrings& lines) const {
  if (FGenerationHooks) FGenerationHooks->AppendLines(lines);
}

void TCustomProjectItem::DoNeedVarList(TStrings& list) const {
  if (FProjectLists) FProjectLists->GetVarList(list);
}

std::shared_ptr<const TDeclaredNames> TCustomProjectItem::DoNeedDeclaredNames() const {
  if (FGenerationHooks) {
    // A run hands every item the same table; a null answer, or no run at all, falls through to
    // building one here.
    if (auto names = FGenerationHooks->DeclaredNames()) return names;
  }
  // Built anew on each call from the project's lists, in project order; outside a project both
  // lists stay empty and the result is an empty, non-null table.
  TItemList declaring;
  DoNeedLabelsList(declaring);
  DoNeedSubroutinesList(declaring);
  auto names = std::make_shared<TDeclaredNames>();
  for (const auto* item : declaring) names->Add(*item);
  return names;
}

std::unique_ptr<TCustomProjectItem> CreateItem(const TClass& cls) {
  // An item class without a Create function, such as an abstract base, is refused just like a
  // class outside the item hierarchy.
  if (!cls.InheritsFrom(TCustomProjectItem::Class) || cls.Create == nullptr) {
    throw std::invalid_argument(std::string(cls.Name) + " is not a command that can be made");
  }
  std::unique_ptr<TPersistent> object = cls.Create();
  // The InheritsFrom check above is what makes this static_cast valid; ownership passes from the
  // TPersistent pointer to the returned one.
  return std::unique_ptr<TCustomProjectItem>(static_cast<TCustomProjectItem*>(object.release()));
}

}  // namespace palvetta
