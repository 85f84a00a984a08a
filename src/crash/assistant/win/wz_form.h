#pragma once
// An assistant's page as a raw window of the reporter's own class with its own modal
// loop, and the assistant that shows its pages one after the other. Handlers of a page
// hear of its creation, showing, closing and its items' events.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "crash/assistant/wz_page_reader.h"

namespace palvetta {

class TISWException;
class TWzForm;
class TWzAssistant;
class IWzAssistant;

// A page's handler: the item is null for page actions and the timer's event.
using TWzActionHandler = void (*)(TWzForm& form, TWzAction action, TWzItem* item,
                                  const std::shared_ptr<TISWException>& exception);

class TWzForm {
 public:
  TWzForm(TWzPageModel model, TWzAssistant* assistant, int step, int steps);
  ~TWzForm();
  TWzForm(const TWzForm&) = delete;
  TWzForm& operator=(const TWzForm&) = delete;

  const std::u16string& ReadName() const { return FModel.Name; }
  const std::u16string& ReadTitle() const { return FTitle; }
  void WriteTitle(std::u16string title) { FTitle = std::move(title); }
  const std::u16string& ReadMessage() const { return FModel.Message; }
  int ReadItemCount() const { return static_cast<int>(FModel.Items.size()); }
  TWzItem* ReadItem(int index) const;
  TWzButton& ReadContinueBtn() const { return FModel.PageButton(pbContinue); }
  void WriteActiveControl(std::u16string name) { FModel.ActiveControl = std::move(name); }
  const std::u16string& ReadActiveControl() const { return FModel.ActiveControl; }
  HWND ReadWindow() const { return FHandle; }
  TWzModalResult ReadModalResult() const { return FModalResult; }
  void WriteOnAction(TWzActionHandler handler) { FOnAction = handler; }
  const std::shared_ptr<TISWException>& ReadException() const { return FException; }
  void WriteException(std::shared_ptr<TISWException> exception) { FException = std::move(exception); }
  void* ReadData() const { return FData; }
  void WriteData(void* data) { FData = data; }
  IWzAssistant* ReadAssistant() const;

  TWzEdit* FindEdit(std::u16string_view name) const;
  TWzCheckBox* FindCheckBox(std::u16string_view name) const;
  TWzImage* FindImage(std::u16string_view name) const;

  // The edit's text, read from its window while that exists.
  std::u16string ReadText(TWzEdit& edit);
  // Stores the text, puts it into the window when different, and tells the handlers.
  void WriteText(TWzEdit& edit, std::u16string text);
  void WriteValid(TWzEdit& edit, bool valid);
  void WriteChecked(TWzCheckBox& check, bool checked);
  // Before placing only stored; afterwards zoomed into the image's area when larger.
  void WriteBitmap(TWzImage& image, std::shared_ptr<IWzBitmap> bitmap);
  void SkipForm() { FSkip = true; }

  // Tells the page's handler, then the assistant's.
  void Notify(TWzAction action, TWzItem* item);
  // nvmOk, nvmSkip or nvmCancel.
  TWzModalResult ShowModal(HWND parent);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool CreatePage(HWND parent);
  void PlaceItems(HDC dc);
  void PlaceItem(TWzItem& item, int& y, HDC dc);
  HWND CreateChild(const wchar_t* windowClass, const std::u16string& text, DWORD style, const TWzRect& rect,
                   TWzItem& item);
  void ApplyContinueRule();
  void FocusFirst();
  void MoveFocus(TWzItem& from, bool forwards);
  TWzItem* ItemOfWindow(HWND window) const;
  void ClosePage(TWzModalResult result);
  // Enables the owner the page disabled, once.
  void EnableOwner();
  void RunLoop();
  void Paint(HDC dc);
  void PaintBackground(HDC dc);
  void PaintEditFrame(HDC dc, const TWzEdit& edit);
  void PaintImage(HDC dc, const TWzImage& image);
  void DrawButton(const DRAWITEMSTRUCT& draw, const TWzButton& button);
  void DrawCheckBox(const DRAWITEMSTRUCT& draw, const TWzCheckBox& check);
  TWzImage* ImageAt(POINT point) const;

  TWzPageModel FModel;
  TWzAssistant* FAssistant;
  std::u16string FTitle;
  int FStep;
  int FSteps;
  TWzActionHandler FOnAction = nullptr;
  HWND FHandle = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  HFONT FFont = nullptr;         // the items' font
  HFONT FButtonFont = nullptr;   // owner-drawn page buttons and the message
  HFONT FPlainFont = nullptr;    // page buttons that are not owner-drawn
  HWND FLastFocus = nullptr;
  HWND FDisabledOwner = nullptr;  // disabled while the page shows
  TWzImage* FCap = nullptr;
  bool FPlaced = false;
  TWzModalResult FModalResult = nvmInvalid;
  std::shared_ptr<TISWException> FException;
  void* FData = nullptr;
  bool FSkip = false;
};

// An assistant as the settings hand it out (GetAssistant).
class IWzAssistant {
 public:
  virtual ~IWzAssistant() = default;
  virtual const std::u16string& ReadTitle() const = 0;
  virtual void WriteTitle(std::u16string title) = 0;
  virtual int ReadFormCount() const = 0;
  // Null outside the range.
  virtual TWzForm* ReadForm(int index) const = 0;
  // The last page of that name, ignoring case.
  virtual TWzForm* FindForm(std::u16string_view name) const = 0;
  virtual TWzModalResult ReadModalResult() const = 0;
  virtual TWzActionHandler ReadOnAction() const = 0;
  virtual void WriteOnAction(TWzActionHandler handler) = 0;
  // nvmOk after the last page, nvmCancel when a page was cancelled.
  virtual TWzModalResult ShowModal(HWND parent) = 0;
  virtual const std::shared_ptr<TISWException>& ReadException() const = 0;
  virtual void* ReadData() const = 0;
  virtual void WriteData(void* data) = 0;
};

class TWzAssistant final : public IWzAssistant {
 public:
  TWzAssistant(std::u16string title, std::shared_ptr<TISWException> exception)
      : FTitle(std::move(title)), FException(std::move(exception)) {}
  TWzAssistant(const TWzAssistant&) = delete;
  TWzAssistant& operator=(const TWzAssistant&) = delete;

  const std::u16string& ReadTitle() const override { return FTitle; }
  void WriteTitle(std::u16string title) override;
  int ReadFormCount() const override { return static_cast<int>(FForms.size()); }
  TWzForm* ReadForm(int index) const override;
  TWzForm* FindForm(std::u16string_view name) const override;
  TWzModalResult ReadModalResult() const override { return FModalResult; }
  TWzActionHandler ReadOnAction() const override { return FOnAction; }
  void WriteOnAction(TWzActionHandler handler) override { FOnAction = handler; }
  const std::shared_ptr<TISWException>& ReadException() const override { return FException; }
  void* ReadData() const override { return FData; }
  void WriteData(void* data) override { FData = data; }
  TWzModalResult ShowModal(HWND parent) override;

  // Appends a page: its step number is its position.
  TWzForm& AddForm(TWzPageModel model, TWzActionHandler handler, int steps);

 private:
  std::u16string FTitle;
  std::vector<std::unique_ptr<TWzForm>> FForms;
  TWzModalResult FModalResult = nvmInvalid;
  TWzActionHandler FOnAction = nullptr;
  std::shared_ptr<TISWException> FException;
  void* FData = nullptr;
};

}  // namespace palvetta
