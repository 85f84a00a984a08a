#pragma once
// The items of an assistant's page as read from its form resource: page buttons, extra
// buttons, labels, edits, check boxes and images. Each kind takes the properties it knows
// and says whether it lets the user continue; the windows are the page's business.

#include <memory>
#include <string>
#include <string_view>

#include "crash/assistant/wz_types.h"

namespace palvetta {

class IWzBitmap;

enum TWzItemKind { ikButton, ikLabel, ikEdit, ikCheckBox, ikImage };

struct TWzRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// A form's truth value: "yes" or "true" in any case, or "1".
bool FormTruth(std::u16string_view value);
// A form's decimal integer; 0 for anything else.
int FormInteger(std::u16string_view value);

class TWzItem {
 public:
  TWzItem(TWzItemKind kind, std::u16string name) : FName(std::move(name)), FKind(kind) {}
  virtual ~TWzItem() = default;
  TWzItem(const TWzItem&) = delete;
  TWzItem& operator=(const TWzItem&) = delete;

  TWzItemKind Kind() const { return FKind; }
  // Takes one property of the form resource; names the kind does not know are ignored.
  virtual void ApplyProperty(std::string_view name, const std::u16string& value);
  virtual bool AllowsContinue() const { return true; }
  // Enabled as the user sees it: by its own flag, unless the Continue rule holds it back.
  bool WindowEnabled() const { return FEnabled && !FForceDisabled; }

  std::u16string FName;
  void* FHandle = nullptr;  // its window, none for images
  bool FTabStop = false;
  bool FEnabled = true;
  bool FForceDisabled = false;
  int FSpacing = 0;  // extra gap below, 0 = automatic
  int FIndex = 0;
  TWzRect FRect;
  TOutputType FOutputType = otHeader;
  std::u16string FOutputName;

 private:
  TWzItemKind FKind;
};

class TWzButton final : public TWzItem {
 public:
  TWzButton(std::u16string name, std::u16string caption) : TWzItem(ikButton, std::move(name)), FCaption(std::move(caption)) {}
  void ApplyProperty(std::string_view name, const std::u16string& value) override;
  std::u16string ShownCaption() const { return FCaption.empty() ? FName : FCaption; }

  int FMinWidth = 0;
  std::u16string FCaption;
  bool FNoOwnerDraw = false;
  bool FInvisible = false;
};

class TWzLabel final : public TWzItem {
 public:
  explicit TWzLabel(std::u16string name) : TWzItem(ikLabel, std::move(name)) {}
  void ApplyProperty(std::string_view name, const std::u16string& value) override;
  std::u16string ShownCaption() const { return FCaption.empty() ? FName : FCaption; }
  // A caption ending with ":" or "?" that fits on one line heads what follows it.
  bool IsHead() const;

  std::u16string FCaption;
  bool FOneLine = true;  // set when the label is placed
};

class TWzEdit final : public TWzItem {
 public:
  explicit TWzEdit(std::u16string name) : TWzItem(ikEdit, std::move(name)) { FTabStop = true; }
  void ApplyProperty(std::string_view name, const std::u16string& value) override;
  bool AllowsContinue() const override { return FOptional || (!FNValid && !FText.empty()); }
  // A section of its own only suits an edit of more than one line.
  void SetOutputType(TOutputType type) { FOutputType = type == otOwnSection && FLines > 1 ? otOwnSection : otHeader; }

  int FLines = 0;
  bool FOptional = false;
  std::u16string FText;
  bool FNColored = false;
  bool FNValid = false;
};

class TWzCheckBox final : public TWzItem {
 public:
  explicit TWzCheckBox(std::u16string name) : TWzItem(ikCheckBox, std::move(name)) { FTabStop = true; }
  void ApplyProperty(std::string_view name, const std::u16string& value) override;

  std::u16string FCaption;
  bool FChecked = false;
};

class TWzImage final : public TWzItem {
 public:
  explicit TWzImage(std::u16string name) : TWzItem(ikImage, std::move(name)) {}
  void ApplyProperty(std::string_view name, const std::u16string& value) override;
  // The margins around the bitmap: 6 when clickable, 2 more with a border.
  int Margin() const { return (FClickable ? 6 : 0) + (FBorder ? 2 : 0); }

  std::u16string FFile;
  std::shared_ptr<IWzBitmap> FBitmap;
  bool FClickable = false;
  bool FBorder = false;
};

}  // namespace palvetta
