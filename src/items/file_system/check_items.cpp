/*
 * Writes CHKDSK, CHKNTFS, CONVERT and RECOVER commands and their readable text. Modes and options
 * are stored members bound by field tables; the mode of CHKDSK and CHKNTFS is shown as a group of
 * radio buttons, moved between member and buttons by RadiosToEditor/RadiosFromEditor or, for
 * CHKDSK, by testing the first button. CHKDSK writes its target, repair switches, an optional /L
 * size and the NTFS switches in that order. CHKNTFS writes one command form per mode, and CONVERT
 * adds /FS:NTFS plus its options. RECOVER writes a single path argument.
 */
#include "items/file_system/check_items.h"

#include "items/file_and_folder/path_argument.h"
#include "items/file_system/volume_text.h"
#include "items/radio_groups.h"
#include "items/text_helpers.h"
#include "model/command_tables.h"
#include "model/field_table.h"
#include "model/procs.h"

namespace palvetta {

namespace {

using namespace fields;

// The mode of each item is a group of radio buttons, one per value: see the item code.
constexpr std::string_view kCHKDSKModeButtons[] = {"rbCheckDisk", "rbCheckFile"};
// Listed in the same order as the CHKNTFS modes handled by the switch statements below.
constexpr std::string_view kCHKNTFSModeButtons[] = {"rbDisplayStatus", "rbRestoreDefaults",
                                                    "rbTimer",         "rbShowTimer",
                                                    "rbExclude",       "rbSchedule"};

// The log size is offered as 65536 while none is stored: see the item code.
constexpr TField kCHKDSKFields[] = {
    Enum<&TCHKDSKItem::CHKDSKMode>("CHKDSKMode"),
    Drive<&TCHKDSKItem::Drive>("Drive", "dcbDrive"),
    Text<&TCHKDSKItem::FileName>("FileName", "edtFileName"),
    Flag<&TCHKDSKItem::FixErrors>("FixErrors", "cbxFixErrors"),
    Flag<&TCHKDSKItem::ShowFileNames>("ShowFileNames", "cbxShowFileNames"),
    Flag<&TCHKDSKItem::LocateBadSectors>("LocateBadSectors", "cbxLocateBadSectors"),
    Flag<&TCHKDSKItem::ChangLogFileSize>("ChangLogFileSize", "cbxChangeLogFileSize"),
    Integer<&TCHKDSKItem::LogFileSize>("LogFileSize", "sedLogFileSize").ByCode(),
    Flag<&TCHKDSKItem::ForceDismount>("ForceDismount", "cbxForceDismount"),
    Flag<&TCHKDSKItem::LessIndexCheck>("LessIndexCheck", "cbxLessIndexCheck"),
    Flag<&TCHKDSKItem::SkipCycles>("SkipCycles", "cbxSkipCycles"),
    Flag<&TCHKDSKItem::ReEvaluateBadClusters>("ReEvaluateBadClusters", "cbxReEvaluateBadClusters"),
    Control(TFieldKind::fkRadio, kCHKDSKModeButtons[0]),
    Control(TFieldKind::fkRadio, kCHKDSKModeButtons[1]),
};

// The six radio controls after the stored fields are the mode buttons.
constexpr TField kCHKNTFSFields[] = {
    Text<&TCHKNTFSItem::Volume>("Volume", "edtVolume"),
    Integer<&TCHKNTFSItem::Timer>("Timer", "sedTimer"),
    Enum<&TCHKNTFSItem::CHKNTFSMode>("CHKNTFSMode"),
    Control(TFieldKind::fkRadio, kCHKNTFSModeButtons[0]),
    Control(TFieldKind::fkRadio, kCHKNTFSModeButtons[1]),
    Control(TFieldKind::fkRadio, kCHKNTFSModeButtons[2]),
    Control(TFieldKind::fkRadio, kCHKNTFSModeButtons[3]),
    Control(TFieldKind::fkRadio, kCHKNTFSModeButtons[4]),
    Control(TFieldKind::fkRadio, kCHKNTFSModeButtons[5]),
};

constexpr TField kConvertFields[] = {
    Text<&TConvertItem::Volume>("Volume", "edtVolume"),
    Flag<&TConvertItem::Verbose>("Verbose", "cbxVerbose"),
    Text<&TConvertItem::CVTArea>("CVTArea", "edtCvtArea"),
    Flag<&TConvertItem::NoSecurity>("NoSecurity", "cbxNoSecurity"),
    Flag<&TConvertItem::Dismount>("Dismount", "cbxDismount"),
};

constexpr TField kRecoverFields[] = {
    Text<&TRecoverItem::Path>("Path", "edtPAth"),
};

// Each switch starts with a blank because it is appended after the drive or path.
constexpr TSwitch<TCHKDSKItem> kCHKDSKRepairSwitches[] = {
    {&TCHKDSKItem::FixErrors, " /F"},
    {&TCHKDSKItem::ShowFileNames, " /V"},
    {&TCHKDSKItem::LocateBadSectors, " /R"},
};
// Written after the optional /L size switch.
constexpr TSwitch<TCHKDSKItem> kCHKDSKNTFSSwitches[] = {
    {&TCHKDSKItem::ForceDismount, " /X"},
    {&TCHKDSKItem::LessIndexCheck, " /I"},
    {&TCHKDSKItem::SkipCycles, " /C"},
    {&TCHKDSKItem::ReEvaluateBadClusters, " /B"},
};
constexpr TSwitch<TConvertItem> kConvertSecuritySwitches[] = {
    {&TConvertItem::NoSecurity, " /NoSecurity"},
    {&TConvertItem::Dismount, " /X"},
};

// The log size the dialog offers while none is stored.
constexpr int32_t kDefaultLogFileSize = 65536;

}  // namespace

PALVETTA_DEFINE_CLASS(TCHKDSKItem, TCustomProjectItem, kCHKDSKFields);
PALVETTA_DEFINE_CLASS(TCHKNTFSItem, TCustomProjectItem, kCHKNTFSFields);
PALVETTA_DEFINE_CLASS(TConvertItem, TCustomProjectItem, kConvertFields);
PALVETTA_DEFINE_CLASS(TRecoverItem, TCustomProjectItem, kRecoverFields);

// CHKDSK

std::string TCHKDSKItem::GetHumanReadableText() const {
  // File mode describes the file and ignores the drive.
  if (CHKDSKMode == TCHKDSKMode::cdmFile) {
    return IsBlank(FileName) ? "Check <u>unknown file</u> for fragmentation"
                             : "Check file " + FileName + " for fragmentation";
  }
  // The bound is checked before the cast, so a code value such as 0x0141 is not cut down to 0x41
  // and shown as drive "A".
  return Drive < 128 && IsDriveLetter(static_cast<char>(Drive))
             ? "Check drive " + DriveLetterText(Drive)
             : "Check <u>unknown</u> drive";
}

std::string TCHKDSKItem::GetBatchText() const {
  std::string text = "CHKDSK ";
  // Example: drive 'C' with FixErrors, LocateBadSectors and a checked log size of 4096 gives
  // "CHKDSK C: /F /R /L:4096"; a drive of 0 leaves only ":".
  text += CHKDSKMode == TCHKDSKMode::cdmFile ? PathArgument(FileName) : DriveLetterText(Drive) + ":";
  text += SwitchesOf(*this, kCHKDSKRepairSwitches);
  // /L is written only when its box is checked and the size is positive.
  if (ChangLogFileSize && LogFileSize > 0) text += " /L:" + IntToStr(LogFileSize);
  return text + SwitchesOf(*this, kCHKDSKNTFSSwitches);
}

void TCHKDSKItem::SpecialToEditor(TEditorValues& values) const {
  RadiosToEditor(values, kCHKDSKModeButtons, CHKDSKMode);
  // A stored size below 1 is offered as kDefaultLogFileSize.
  values.SetIndex("sedLogFileSize", LogFileSize < 1 ? kDefaultLogFileSize : LogFileSize);
}

void TCHKDSKItem::SpecialFromEditor(const TEditorValues& values) {
  // The first button checked means drive mode; any other state means file mode.
  CHKDSKMode = values.Checked(kCHKDSKModeButtons[0]) ? TCHKDSKMode::cdmDrive : TCHKDSKMode::cdmFile;
  // The size field is in use only with its box; the offered size is not stored otherwise.
  if (values.Checked("cbxChangeLogFileSize")) LogFileSize = values.Index("sedLogFileSize");
}

// CHKNTFS

std::string TCHKNTFSItem::GetHumanReadableText() const {
  // Blank volume and a zero timer are shown as underlined placeholders.
  const std::string volume = IsBlank(Volume) ? "<u>unknown volume</u>" : Trim(Volume);
  const std::string time =
      Timer == 0 ? "<u>unknown number of seconds</u>" : IntToStr(Timer) + " seconds";
  switch (CHKNTFSMode) {
    case TCHKNTFSMode::cmDisplayStatus:
      return "Check NTFS disk: display if " + volume +
             " is dirty or scheduled to be checked on next reboot";
    case TCHKNTFSMode::cmRestoreDefaults:
      return "Check NTFS disk: restore defaults, cancel all changes";
    case TCHKNTFSMode::cmTimer:
      return "Check NTFS disk: Change the AUTOCHK initiation countdown time to " + time;
    case TCHKNTFSMode::cmShowTimer:
      return "Check NTFS disk: Show current AUTOCHK countdown timer";
    case TCHKNTFSMode::cmExclude:
      return "Check NTFS disk: Exclude " + volume + " from the default boot-time check";
    case TCHKNTFSMode::cmSchedule:
      return "Check NTFS disk: Schedule " + volume + " to be checked at boot time";
  }
  // Reached only for a mode value outside the cases above.
  return "Check NTFS disk";
}

std::string TCHKNTFSItem::GetBatchText() const {
  // VolumeList lets one item name several volumes, split by blanks.
  const std::string volume = VolumeList(Volume);
  switch (CHKNTFSMode) {
    case TCHKNTFSMode::cmDisplayStatus:
      return "CHKNTFS " + volume;
    case TCHKNTFSMode::cmRestoreDefaults:
      return "CHKNTFS /D";
    case TCHKNTFSMode::cmTimer:
      // Written in timer mode even when Timer is 0, giving "/T:0".
      return "CHKNTFS /T:" + IntToStr(Timer);
    case TCHKNTFSMode::cmShowTimer:
      return "CHKNTFS /T";
    case TCHKNTFSMode::cmExclude:
      return "CHKNTFS /X " + volume;
    case TCHKNTFSMode::cmSchedule:
      return "CHKNTFS /C " + volume;
  }
  return "CHKNTFS";
}

void TCHKNTFSItem::SpecialToEditor(TEditorValues& values) const {
  RadiosToEditor(values, kCHKNTFSModeButtons, CHKNTFSMode);
}

void TCHKNTFSItem::SpecialFromEditor(const TEditorValues& values) {
  CHKNTFSMode = RadiosFromEditor(values, kCHKNTFSModeButtons, CHKNTFSMode);
}

// CONVERT

std::string TConvertItem::GetHumanReadableText() const {
  return "Convert  " + (IsBlank(Volume) ? std::string("<u>unknown FAT volume</u>")
                                        : "FAT volume " + Volume) +
         " to NTFS.";
}

std::string TConvertItem::GetBatchText() const {
  // Example: Volume "D" gives "CONVERT D: /FS:NTFS"; /V, /CvtArea and the security switches follow
  // in that order.
  std::string text = "CONVERT " + VolumeArgument(Volume) + " /FS:NTFS";
  if (Verbose) text += " /V";
  // The /CvtArea switch is added only when a file name is given.
  if (!IsBlank(CVTArea)) text += " /CvtArea:" + PathArgument(CVTArea);
  return text + SwitchesOf(*this, kConvertSecuritySwitches);
}

// RECOVER

std::string TRecoverItem::GetHumanReadableText() const {
  return "Recover readable information from " +
         (IsBlank(Path) ? std::string("<u>unknown</u> file") : "file " + Path) +
         " on a bad or defective disk";
}

std::string TRecoverItem::GetBatchText() const { return "RECOVER " + PathArgument(Path); }

}  // namespace palvetta
