/*
 * Checks the batch line and the readable text of the file-system command items: CHKDSK, CHKNTFS,
 * CONVERT, RECOVER, FORMAT, VOL, LABEL, DIR, TREE, SUBST, MKLINK and COMPACT. Each case is a Make
 * call whose lambda sets fields on a fresh item, followed by the texts that item must produce.
 * ExpectTexts compares both texts, and ExpectBatchTexts compares only the batch line. Further
 * tests cover QuoteIfSpaced on labels, the allocation-unit lists that TAllocUnits keeps for each
 * file system, and how items move values to and from the TEditorValues of their dialogs.
 */
#include "items/file_system/file_system_items.h"

#include <gtest/gtest.h>

#include <string>

#include "items/file_system/alloc_units.h"
#include "items/file_system/volume_text.h"
#include "gui/editor_values.h"
#include "model/quoting.h"
#include "support/item_texts.h"

namespace palvetta {
namespace {

using testing::ExpectBatchTexts;
using testing::ExpectTexts;
using testing::Make;

// The readable text marks a missing or unusable value with <u>; the batch line keeps whatever was
// typed.
TEST(FileSystemItems, CheckingTexts) {
  // A default CHKDSK targets drive C. File mode with an empty name leaves "CHKDSK " with a
  // trailing blank. A lowercase drive 'c' is written as typed, but the readable text calls it
  // unknown.
  ExpectTexts({
      {Make<TCHKDSKItem>([](auto&) {}), "CHKDSK C:", "Check drive C"},
      {Make<TCHKDSKItem>([](auto& i) {
         // In file mode the file name replaces the drive.
         i.CHKDSKMode = TCHKDSKMode::cdmFile;
         // The blank in "a b" is what makes the path quoted; the readable text shows it unquoted.
         i.FileName = "C:\\a b\\x.dat";
       }),
       "CHKDSK \"C:\\a b\\x.dat\"", "Check file C:\\a b\\x.dat for fragmentation"},
      {Make<TCHKDSKItem>([](auto& i) { i.CHKDSKMode = TCHKDSKMode::cdmFile; }), "CHKDSK ",
       "Check <u>unknown file</u> for fragmentation"},
      // Every switch in order; the log size only with its flag and above 0.
      {Make<TCHKDSKItem>([](auto& i) {
         i.Drive = u'D';
         // The switches come out in the fixed order /F /V /R /L /X /I /C /B, whatever order the
         // fields are set in.
         i.FixErrors = i.ShowFileNames = i.LocateBadSectors = i.ChangLogFileSize = true;
         // 4096 is written as /L:4096 only because ChangLogFileSize is also set. With the flag and
         // 0, or with 4096 and no flag, the line stays plain "CHKDSK C:".
         i.LogFileSize = 4096;
         i.ForceDismount = i.LessIndexCheck = i.SkipCycles = i.ReEvaluateBadClusters = true;
       }),
       "CHKDSK D: /F /V /R /L:4096 /X /I /C /B", "Check drive D"},
      {Make<TCHKDSKItem>([](auto& i) {
         i.ChangLogFileSize = true;
         // A size of 0 drops /L even though the flag is on.
         i.LogFileSize = 0;
       }),
       "CHKDSK C:", "Check drive C"},
      {Make<TCHKDSKItem>([](auto& i) { i.LogFileSize = 4096; }), "CHKDSK C:", "Check drive C"},
      {Make<TCHKDSKItem>([](auto& i) { i.Drive = u'c'; }), "CHKDSK c:", "Check <u>unknown</u> drive"},

      {Make<TCHKNTFSItem>([](auto&) {}), "CHKNTFS C:",
       "Check NTFS disk: display if C is dirty or scheduled to be checked on next reboot"},
      {Make<TCHKNTFSItem>([](auto& i) {
         // A bare letter gets ":" appended in the batch line, while the readable text keeps "D".
         i.Volume = "D";
         i.CHKNTFSMode = TCHKNTFSMode::cmSchedule;
       }),
       "CHKNTFS /C D:", "Check NTFS disk: Schedule D to be checked at boot time"},
      {Make<TCHKNTFSItem>([](auto& i) {
         // A volume that already ends in ":" is not given a second one.
         i.Volume = "D:";
         i.CHKNTFSMode = TCHKNTFSMode::cmSchedule;
       }),
       "CHKNTFS /C D:", "Check NTFS disk: Schedule D: to be checked at boot time"},
      {Make<TCHKNTFSItem>([](auto& i) {
         // A volume path is passed through as is, with no colon appended.
         i.Volume = "\\\\?\\Volume{1}";
         i.CHKNTFSMode = TCHKNTFSMode::cmExclude;
       }),
       "CHKNTFS /X \\\\?\\Volume{1}",
       "Check NTFS disk: Exclude \\\\?\\Volume{1} from the default boot-time check"},
      {Make<TCHKNTFSItem>([](auto& i) {
         // A volume of only blanks counts as empty, which leaves "CHKNTFS /X " and <u>unknown
         // volume</u>.
         i.Volume = "  ";
         i.CHKNTFSMode = TCHKNTFSMode::cmExclude;
       }),
       "CHKNTFS /X ", "Check NTFS disk: Exclude <u>unknown volume</u> from the default boot-time check"},
      {Make<TCHKNTFSItem>([](auto& i) { i.CHKNTFSMode = TCHKNTFSMode::cmRestoreDefaults; }),
       "CHKNTFS /D", "Check NTFS disk: restore defaults, cancel all changes"},
      {Make<TCHKNTFSItem>([](auto& i) {
         // Timer 10 gives /T:10. With the default timer the next case writes /T:0, but the
         // readable text shows an unknown number of seconds.
         i.CHKNTFSMode = TCHKNTFSMode::cmTimer;
         i.Timer = 10;
       }),
       "CHKNTFS /T:10", "Check NTFS disk: Change the AUTOCHK initiation countdown time to 10 seconds"},
      {Make<TCHKNTFSItem>([](auto& i) { i.CHKNTFSMode = TCHKNTFSMode::cmTimer; }), "CHKNTFS /T:0",
       "Check NTFS disk: Change the AUTOCHK initiation countdown time to <u>unknown number of "
       "seconds</u>"},
      {Make<TCHKNTFSItem>([](auto& i) { i.CHKNTFSMode = TCHKNTFSMode::cmShowTimer; }), "CHKNTFS /T",
       "Check NTFS disk: Show current AUTOCHK countdown timer"},

      {Make<TConvertItem>([](auto&) {}), "CONVERT C: /FS:NTFS", "Convert  FAT volume C to NTFS."},
      {Make<TConvertItem>([](auto& i) {
         // The volume is written as given, colon included.
         i.Volume = "E:";
         i.Verbose = i.NoSecurity = i.Dismount = true;
         i.CVTArea = "cvt area.bin";
       }),
       "CONVERT E: /FS:NTFS /V /CvtArea:\"cvt area.bin\" /NoSecurity /X",
       "Convert  FAT volume E: to NTFS."},
      {Make<TConvertItem>([](auto& i) {
         // An empty volume leaves two blanks between CONVERT and /FS:NTFS.
         i.Volume = "";
         // A CvtArea of only blanks drops the /CvtArea switch entirely.
         i.CVTArea = "  ";
       }),
       "CONVERT  /FS:NTFS", "Convert  <u>unknown FAT volume</u> to NTFS."},

      {Make<TRecoverItem>([](auto&) {}), "RECOVER ",
       "Recover readable information from <u>unknown</u> file on a bad or defective disk"},
      {Make<TRecoverItem>([](auto& i) { i.Path = "D:\\bad disk\\data.db"; }),
       "RECOVER \"D:\\bad disk\\data.db\"",
       "Recover readable information from file D:\\bad disk\\data.db on a bad or defective disk"},
  });
}

// FORMAT, VOL and LABEL texts.
TEST(FileSystemItems, VolumeTexts) {
  // A default FORMAT targets drive C with NTFS.
  ExpectTexts({
      {Make<TFormatItem>([](auto&) {}), "FORMAT C: /FS:NTFS", "Format C: to NTFS file system."},
      {Make<TFormatItem>([](auto& i) {
         // Volume is a single character; the batch line appends ":".
         i.Volume = u'E';
         // The blank in the label gets it quoted inside /V:.
         i.VolLabel = "My Disk";
         i.QuickFormat = true;
         // The blanks around the size are trimmed, giving /A:4096 after /V and /Q.
         i.AllocUnitSize = " 4096 ";
       }),
       "FORMAT E: /FS:NTFS /V:\"My Disk\" /Q /A:4096", "Format E: to NTFS file system."},
      // Compression only on NTFS; the UDF revision and duplication only on UDF, which
      // takes no allocation size.
      {Make<TFormatItem>([](auto& i) {
         i.Volume = u'F';
         // On UDF, CompressedByDefault and AllocUnitSize write nothing.
         i.FileSystem = TFileSystem::fsUDF;
         // udfr2_50 is written as /R:2.50.
         i.UDFRevision = TUDFRevision::udfr2_50;
         // MetadataDup gives /D with revision 2.50; the next case shows it writes nothing with
         // 2.00.
         i.MetadataDup = i.CompressedByDefault = true;
         i.AllocUnitSize = "4096";
       }),
       "FORMAT F: /FS:UDF /R:2.50 /D", "Format F: to UDF file system."},
      {Make<TFormatItem>([](auto& i) {
         i.FileSystem = TFileSystem::fsUDF;
         // With revision 2.00 the /R switch stays but /D does not, even though MetadataDup is set.
         i.UDFRevision = TUDFRevision::udfr2_00;
         i.MetadataDup = true;
       }),
       "FORMAT C: /FS:UDF /R:2.00", "Format C: to UDF file system."},
      {Make<TFormatItem>([](auto& i) {
         // On FAT32 the UDF revision and compression are ignored, and Dismount gives /X.
         i.FileSystem = TFileSystem::fsFAT32;
         i.UDFRevision = TUDFRevision::udfr2_50;
         i.CompressedByDefault = i.Dismount = true;
         // FloppySize, Tracks, SectorsPerTrack and Passes follow as /F, /T, /N and /P, in that
         // order.
         i.FloppySize = "1.44";
         i.Tracks = 80;
         i.SectorsPerTrack = 18;
         i.Passes = 2;
         // ShortNames is trimmed and matched without regard to case: "Disabled" gives /S:disable
         // and "ENABLED" gives /S:enable. A value matching neither, such as "maybe", writes no /S.
         i.ShortNames = " Disabled ";
       }),
       "FORMAT C: /FS:FAT32 /X /F:1.44 /T:80 /N:18 /P:2 /S:disable", "Format C: to FAT32 file system."},
      {Make<TFormatItem>([](auto& i) {
         // The switch value is spelled exFAT, with this mixed case.
         i.FileSystem = TFileSystem::fsexFAT;
         i.ShortNames = "ENABLED";
       }),
       "FORMAT C: /FS:exFAT /S:enable", "Format C: to exFAT file system."},
      {Make<TFormatItem>([](auto& i) { i.ShortNames = "maybe"; }), "FORMAT C: /FS:NTFS",
       "Format C: to NTFS file system."},
      // Labels quoted on cmd's special characters; quotes alone leave no label.
      {Make<TFormatItem>([](auto& i) { i.VolLabel = "A&B"; }), "FORMAT C: /FS:NTFS /V:\"A&B\"",
       "Format C: to NTFS file system."},
      {Make<TFormatItem>([](auto& i) { i.VolLabel = "\"My\"Data"; }), "FORMAT C: /FS:NTFS /V:MyData",
       "Format C: to NTFS file system."},
      {Make<TFormatItem>([](auto& i) { i.VolLabel = " \"\" \" "; }), "FORMAT C: /FS:NTFS",
       "Format C: to NTFS file system."},
      {Make<TFormatItem>([](auto& i) { i.Volume = u'1'; }), "FORMAT 1: /FS:NTFS",
       "Format <u>unknown drive</u> to NTFS file system."},

      {Make<TVOLItem>([](auto&) {}), "VOL C:",
       "Display the disk volume label and serial number for volume C:"},
      {Make<TVOLItem>([](auto& i) { i.Volume = u'Z'; }), "VOL Z:",
       "Display the disk volume label and serial number for volume Z:"},

      {Make<TLabelItem>([](auto&) {}), "LABEL C: ", "Set volume label of drive C to <u>empty string</u>"},
      {Make<TLabelItem>([](auto& i) {
         // LABEL writes the drive with a colon, then the label unquoted. A default item gives
         // "LABEL C: " with a trailing blank and <u>empty string</u>.
         i.Drive = u'E';
         // The blank needs no quotes because the label is the rest of the line; the readable text
         // wraps it in double quotes.
         i.DriveLabel = "Backup 1";
       }),
       "LABEL E: Backup 1", "Set volume label of drive E to \"Backup 1\""},
      // The label is the rest of the line: special characters get a caret so they stay
      // part of it rather than start another command.
      {Make<TLabelItem>([](auto& i) { i.DriveLabel = "A&B"; }), "LABEL C: A^&B",
       "Set volume label of drive C to \"A&B\""},
      {Make<TLabelItem>([](auto& i) { i.DriveLabel = "a|b<c>d^e"; }), "LABEL C: a^|b^<c^>d^^e",
       "Set volume label of drive C to \"a|b<c>d^e\""},
      {Make<TLabelItem>([](auto& i) {
         // MP mode writes /MP before the volume. A bare "D" gets a colon, and the readable text
         // says volume rather than drive.
         i.MP = true;
         i.Volume = "D";
         i.DriveLabel = "Data";
       }),
       "LABEL /MP D: Data", "Set volume label of volume D to \"Data\""},
      {Make<TLabelItem>([](auto& i) {
         i.MP = true;
         // A mount-point path with a blank is quoted, and the empty label still leaves a trailing
         // blank.
         i.Volume = "C:\\mnt\\my disk";
       }),
       "LABEL /MP \"C:\\mnt\\my disk\" ", "Set volume label of volume C:\\mnt\\my disk to <u>empty string</u>"},
      {Make<TLabelItem>([](auto& i) { i.MP = true; }), "LABEL /MP ",
       "Set volume label of <u>unknown volume</u> to <u>empty string</u>"},
  });
}

// DIR and TREE texts.
TEST(FileSystemItems, ListingTexts) {
  // A default DIR writes no path at all, and its readable text shows an unknown directory.
  ExpectTexts({
      {Make<TDirItem>([](auto&) {}), "DIR", "Display a list of files and subdirectories in <u>unknown directory</u>"},
      {Make<TDirItem>([](auto& i) {
         // A path without blanks or specials stays unquoted.
         i.Path = "C:\\Data";
         // Sorted plus SortedReversed gives /O:-D. /T:W comes next, and /S comes last.
         i.Sorted = i.SortedReversed = i.Subdirs = true;
         i.SortOrder = TSortOrder::soDateTime;
         i.TimeField = TTimeField::tfLastWritten;
       }),
       "DIR C:\\Data /O:-D /T:W /S", "Display a list of files and subdirectories in C:\\Data"},
      // The time field only goes with sorting by date.
      {Make<TDirItem>([](auto& i) {
         // Sorted is false here, so neither the sort order nor the time field is written.
         i.SortOrder = TSortOrder::soDateTime;
         i.TimeField = TTimeField::tfCreation;
       }),
       "DIR", "Display a list of files and subdirectories in <u>unknown directory</u>"},
      {Make<TDirItem>([](auto& i) {
         i.Path = "x";
         i.Sorted = true;
         // soDir is written as G. The time field is dropped because the order is not by date.
         i.SortOrder = TSortOrder::soDir;
         i.TimeField = TTimeField::tfLastAccess;
       }),
       "DIR x /O:G", "Display a list of files and subdirectories in x"},
      {Make<TDirItem>([](auto& i) {
         i.Path = "x";
         // With both separator flags set, /C is written and the hide flag is not.
         i.DisplayThousandsSeparator = i.HideThousandsSeparator = true;
       }),
       "DIR x /C", "Display a list of files and subdirectories in x"},
      {Make<TDirItem>([](auto& i) {
         i.Path = "x";
         // The hide flag alone is written as /-C.
         i.HideThousandsSeparator = true;
       }),
       "DIR x /-C", "Display a list of files and subdirectories in x"},
      // The attributes count only with their flag, in the order R H I S A L D.
      {Make<TDirItem>([](auto& i) {
         i.Path = "C:\\My Files";
         // Attr is false, so the attribute fields are ignored; the path is still quoted for its
         // blank.
         i.DirAttr = TFileAttr::frNotSet;
         i.Hidden = TFileAttr::frSet;
       }),
       "DIR \"C:\\My Files\"", "Display a list of files and subdirectories in C:\\My Files"},
      {Make<TDirItem>([](auto& i) {
         i.Path = "C:\\My Files";
         // Set attributes are written as letters and not-set ones with "-", in the order R H I S A
         // L D. Here R, H, I, S and A are set and L and D are not, giving /A:RHISA-L-D.
         i.Attr = true;
         i.DirAttr = TFileAttr::frNotSet;
         i.ReadOnlyAttr = i.Hidden = i.Indexed = i.System = i.Arch = TFileAttr::frSet;
         i.ReparsePoints = TFileAttr::frNotSet;
       }),
       "DIR \"C:\\My Files\" /A:RHISA-L-D", "Display a list of files and subdirectories in C:\\My Files"},
      {Make<TDirItem>([](auto& i) {
         i.Path = "x";
         // Attr is on, but every attribute is left at its default, so no /A is written.
         i.Attr = true;
       }),
       "DIR x", "Display a list of files and subdirectories in x"},
      // Every other switch, in order.
      {Make<TDirItem>([](auto& i) {
         i.Path = "x";
         // The remaining switches follow the order B D L N O P Q R S W X 4. WideAndColumn gives
         // /D, LongList /N, Wide /W, ShortNames /X and FourDigitYears /4.
         i.BareFormat = i.WideAndColumn = i.Lowercase = i.LongList = true;
         i.Sorted = true;
         i.SortOrder = TSortOrder::soSize;
         i.PauseByScreen = i.DisplayOwner = i.AlternateDataStreams = i.Subdirs = true;
         i.Wide = i.ShortNames = i.FourDigitYears = true;
       }),
       "DIR x /B /D /L /N /O:S /P /Q /R /S /W /X /4", "Display a list of files and subdirectories in x"},

      {Make<TTreeItem>([](auto&) {}), "TREE", "Display folder structure of <u>unknown path</u>"},
      {Make<TTreeItem>([](auto& i) {
         // The blank in the path gets it quoted; /F precedes /A.
         i.Path = "C:\\Program Files";
         i.DisplayFileNames = i.ASCII = true;
       }),
       "TREE \"C:\\Program Files\" /F /A", "Display folder structure of C:\\Program Files"},
  });
}

// SUBST, MKLINK and COMPACT texts.
TEST(FileSystemItems, LinkAndCompressionTexts) {
  // An empty drive and an empty path leave two blanks after SUBST.
  ExpectTexts({
      {Make<TSubstItem>([](auto&) {}), "SUBST  ",
       "Associate <u>unknown directory</u> with <u>unknown drive</u>"},
      {Make<TSubstItem>([](auto& i) {
         // The batch line drops the drive's trailing backslash ("E:"), while the readable text
         // keeps "E:\".
         i.Drive = "E:\\";
         i.Path = "C:\\Deep Folder\\Work";
       }),
       "SUBST E: \"C:\\Deep Folder\\Work\"", "Associate C:\\Deep Folder\\Work with drive E:\\"},
      {Make<TSubstItem>([](auto& i) {
         i.Drive = "E:\\";
         // Delete writes /D after the drive and does not write the path.
         i.Delete = true;
       }),
       "SUBST E: /D", "Delete virtual drive E:\\"},
      {Make<TSubstItem>([](auto& i) { i.Delete = true; }), "SUBST  /D",
       "Delete <u>unknown virtual drive</u>"},

      {Make<TMKLinkItem>([](auto&) {}), "MKLINK  ",
       "Create file symbolic link with <u>empty name</u> for <u>unknown target</u>"},
      {Make<TMKLinkItem>([](auto& i) {
         // The link is quoted for its blank; the target, with none, is not.
         i.Link = "my link.txt";
         i.Target = "C:\\data\\real.txt";
       }),
       "MKLINK \"my link.txt\" C:\\data\\real.txt",
       "Create file symbolic link with name \"my link.txt\" for C:\\data\\real.txt"},
      {Make<TMKLinkItem>([](auto& i) {
         // Each mode puts its switch (/D, /H or /J) right after MKLINK; the file symbolic link has
         // no switch.
         i.MKLinkMode = TMKLinkMode::mklmDirSymLink;
         i.Link = "l";
         i.Target = "t";
       }),
       "MKLINK /D l t", "Create directory symbolic link with name \"l\" for t"},
      {Make<TMKLinkItem>([](auto& i) {
         i.MKLinkMode = TMKLinkMode::mklmHard;
         i.Link = "l";
         i.Target = "t";
       }),
       "MKLINK /H l t", "Create file hard link with name \"l\" for t"},
      {Make<TMKLinkItem>([](auto& i) {
         i.MKLinkMode = TMKLinkMode::mklmDirJunction;
         i.Link = "l";
         // The parentheses alone get the target quoted.
         i.Target = "t (1)";
       }),
       "MKLINK /J l \"t (1)\"", "Create directory junction with name \"l\" for t (1)"},

      {Make<TCompactItem>([](auto&) {}), "COMPACT /C", "Compress <u>unknown files</u> "},
      {Make<TCompactItem>([](auto& i) {
         // Uncompress mode writes /U; the default mode writes /C.
         i.CompactMode = TCompactMode::cmUncompress;
         // The empty entry is skipped, and only the path with a blank is quoted.
         i.Files = {"*.log", "", "C:\\My Logs\\old.txt"};
       }),
       "COMPACT /U *.log \"C:\\My Logs\\old.txt\"", "Uncompress list of files "},
      {Make<TCompactItem>([](auto& i) {
         // The folder goes into a quoted /S:, followed by /A /I /F /Q and then the files. The
         // readable text then names the folder instead of the files.
         i.InFolderAndSubfolders = "C:\\Big Data";
         i.HiddenAndSystem = i.IgnoreErrors = i.CompressCompressed = i.Quiet = true;
         i.Files = {"*.*"};
       }),
       "COMPACT /C /S:\"C:\\Big Data\" /A /I /F /Q *.*",
       "Compress files in folder C:\\Big Data and subfolders"},
  });
}

// CONVERT's volume is one argument: quoted where cmd.exe would act on it, without a double
// quote (which would end those quotes), on one line. CHKNTFS takes several volumes: they
// keep their blanks, and carets escape cmd's specials outside the user's quotes.
TEST(FileSystemItems, AVolumeNeverStartsACommand) {
  // CHKNTFS escapes & and > outside quotes with carets, so they stay part of the volume text.
  ExpectBatchTexts({
      {Make<TCHKNTFSItem>([](auto& i) { i.Volume = "D: & ECHO INJ>canary"; }),
       "CHKNTFS D: ^& ECHO INJ^>canary"},
      {Make<TCHKNTFSItem>([](auto& i) {
         // The & lies between the user's own double quotes and gets no caret. CR LF becomes one
         // blank, which keeps everything on one line.
         i.Volume = "D:\" & \"x\r\ny";
         i.CHKNTFSMode = TCHKNTFSMode::cmExclude;
       }),
       "CHKNTFS /X D:\" & \"x y"},
      {Make<TCHKNTFSItem>([](auto& i) {
         // The outer blanks are trimmed, while the user's quotes around the path are kept.
         i.Volume = " C: \"D:\\my disk\" ";
         i.CHKNTFSMode = TCHKNTFSMode::cmExclude;
       }),
       "CHKNTFS /X C: \"D:\\my disk\""},
      {Make<TConvertItem>([](auto& i) { i.Volume = "E:)^"; }), "CONVERT \"E:)^\" /FS:NTFS"},
      {Make<TConvertItem>([](auto& i) { i.Volume = "%~1%"; }), "CONVERT %~1%% /FS:NTFS"},
  });
}

// A label or volume name is one argument: quoted on a blank or a character cmd.exe acts on.
TEST(FileSystemItems, LabelsAreQuotedOnBlanksAndCmdSpecials) {
  // Each pair is an input and its expected output. Surrounding blanks and double quotes are
  // stripped, quotes are added on a blank or a cmd special, and empty input stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"Data", "Data"},         {" Data ", "Data"},         {"My Disk", "\"My Disk\""},
      {"a|b", "\"a|b\""},       {"a<b", "\"a<b\""},         {"a>b", "\"a>b\""},
      {"a^b", "\"a^b\""},       {"\"x\"", "x"},             {"\" a b \"", "\"a b\""},
      {"", ""},                 {"(x)", "\"(x)\""},  // a ")" would close a block
  };
  // The input text is streamed into the failure message, so a failing pair is identifiable.
  for (const auto& [text, quoted] : cases) EXPECT_EQ(QuoteIfSpaced(text), quoted) << text;
}

TEST(FileSystemItems, AllocationUnitsOfEveryFileSystem) {
  const TAllocUnits units;
  // FAT and FAT32 share these ten sizes, from 512 up to 256K.
  const TStrings fat = {"512", "1024", "2048", "4096", "8192", "16K", "32K", "64K", "128K", "256K"};
  TStrings exFat = fat;
  // exFAT adds seven larger sizes up to 32M; the total of 17 is checked below.
  exFat.insert(exFat.end(), {"512K", "1M", "2M", "4M", "8M", "16M", "32M"});
  // NTFS stops at 64K, and UDF has an empty list rather than none.
  const std::pair<TFileSystem, TStrings> expected[] = {
      {TFileSystem::fsFAT, fat},
      {TFileSystem::fsFAT32, fat},
      {TFileSystem::fsexFAT, exFat},
      {TFileSystem::fsNTFS, {"512", "1024", "2048", "4096", "8192", "16K", "32K", "64K"}},
      {TFileSystem::fsUDF, {}},
  };
  for (const auto& [fileSystem, sizes] : expected) {
    // The numeric file-system value is traced, so a failure names which list differed.
    SCOPED_TRACE(static_cast<int>(fileSystem));
    const TStrings* found = units.GetUnits(fileSystem);
    // ASSERT ends this test before a null pointer could be dereferenced on the next line.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, sizes);
  }
  EXPECT_EQ(units.GetUnits(TFileSystem::fsexFAT)->size(), 17u);
  // A value naming none of the five file systems above yields nullptr.
  EXPECT_EQ(units.GetUnits(static_cast<TFileSystem>(9)), nullptr);
}

// What the items put into their dialogs and take back where the mapping is not one
// control per property.
TEST(FileSystemItems, EditorMappingOfDerivedControls) {
  // ToEditor fills the values keyed by control name, and FromEditor reads them back into the item.
  TCHKDSKItem chkdsk;
  TEditorValues values;
  chkdsk.ToEditor(values);
  // The spin box shows 65536 while no log size is stored.
  EXPECT_EQ(values.Index("sedLogFileSize"), 65536) << "shown while none is stored";
  EXPECT_EQ(values.Text("dcbDrive"), "C");
  values.SetChecked("rbCheckDisk", false);
  values.SetChecked("rbCheckFile", true);
  // An empty drive text leaves the drive unchanged, so it stays C.
  values.SetText("dcbDrive", "");  // a drive list that gave nothing back
  chkdsk.FromEditor(values);
  // Checking rbCheckFile selects file mode.
  EXPECT_EQ(chkdsk.CHKDSKMode, TCHKDSKMode::cdmFile);
  EXPECT_EQ(chkdsk.Drive, u'C');

  TFormatItem format;
  // " DISABLED " maps to index 2 after trimming and case-insensitive matching. A non-empty size
  // checks cbxAllocUnitSize.
  format.ShortNames = " DISABLED ";
  format.AllocUnitSize = "4096";
  values = TEditorValues();
  format.ToEditor(values);
  EXPECT_EQ(values.Index("cmbShortNames"), 2);
  EXPECT_TRUE(values.Checked("cbxAllocUnitSize"));
  // Unchecking the box clears AllocUnitSize on the way back.
  values.SetChecked("cbxAllocUnitSize", false);
  // Index 1 is stored as lowercase "enabled", and index 0 as an empty string.
  values.SetIndex("cmbShortNames", 1);
  format.FromEditor(values);
  EXPECT_EQ(format.AllocUnitSize, "");
  EXPECT_EQ(format.ShortNames, "enabled");
  values.SetIndex("cmbShortNames", 0);
  format.FromEditor(values);
  EXPECT_EQ(format.ShortNames, "");

  TDirItem dir;
  // This matches the batch rule above: with both flags set, the display flag wins, so
  // cbxNoThousands stays unchecked.
  dir.DisplayThousandsSeparator = dir.HideThousandsSeparator = true;
  values = TEditorValues();
  dir.ToEditor(values);
  EXPECT_FALSE(values.Checked("cbxNoThousands"));
  // Index -1 means no selection, so FromEditor keeps the soSize set on the next line.
  values.SetIndex("cmbSortBy", -1);  // nothing selected keeps the order
  dir.SortOrder = TSortOrder::soSize;
  dir.FromEditor(values);
  EXPECT_EQ(dir.SortOrder, TSortOrder::soSize);

  TSubstItem subst;
  subst.Drive = "E:\\";
  values = TEditorValues();
  subst.ToEditor(values);
  // The drive text keeps its trailing backslash, unlike the batch line.
  EXPECT_EQ(values.Text("dcbDrive"), "E:\\");
  // Delete is false by default, so the associate option is checked.
  EXPECT_TRUE(values.Checked("rbAssociateFolder"));
}

}  // namespace
}  // namespace palvetta
