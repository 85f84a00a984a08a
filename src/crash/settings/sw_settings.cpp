/*
 * Holds the settings of one module and answers typed reads and writes of them. A read looks first
 * in the module's own property block, under that block's lock. If the key is absent there, it
 * falls back to the built-in defaults when this object is the main one, or to the main settings
 * object when it is not. The accessors generated from the settings table go through
 * ReadAs/WriteAs, which reduce every kind to the Bool, Int or Str primitives. Strings get their
 * placeholders expanded on read. Writes touch only the own block: an absent key is created, and a
 * key stored with a different type is refused. The field and attachment lists and the form cache
 * are built on first use under FListsLock, and assistants come from a process-wide loader
 * function.
 */
#include "crash/settings/sw_settings.h"

#include <atomic>
#include <type_traits>
#include <unordered_map>

#include "base/code_page.h"
#include "base/delimited_list.h"
#include "base/text_edit.h"
#include "base/text_search.h"
#include "base/utf.h"
#include "crash/settings/settings_defaults.h"

namespace palvetta {
namespace {

// Guards gMain; GetMainSettings returns a shared_ptr copy, so the object stays alive after the
// lock is released.
std::mutex gMainLock;
std::shared_ptr<TISWSettings> gMain;

// Both conversions pass through UTF-8 and use the system code page for the narrow side.
std::string WideToAnsi(std::u16string_view text) { return SystemCodePage().FromUtf8(Utf16ToUtf8(text)); }
std::u16string AnsiToWide(std::string_view text) { return Utf8ToUtf16(SystemCodePage().ToUtf8(text)); }

// Plain functions, so ReadProp can take them as function pointers.
bool PickBool(const TSWProperty& prop) { return prop.VBool; }
int32_t PickInt(const TSWProperty& prop) { return prop.VInt; }
std::u16string PickStr(const TSWProperty& prop) { return prop.VStr; }

}  // namespace

void SetMainSettings(std::shared_ptr<TISWSettings> settings) {
  std::lock_guard lock(gMainLock);
  gMain = std::move(settings);
}

std::shared_ptr<TISWSettings> GetMainSettings() {
  std::lock_guard lock(gMainLock);
  return gMain;
}

// Without init, or when the host returns no block, FValid stays false and FSettings null, so every
// write is refused and every read falls back. FModule is set only after a block is found, and a
// version offset of 0 means there is no version text.
TISWSettings::TISWSettings(uintptr_t module, bool init, ISettingsHost& host) : FHost(host) {
  if (!init) return;
  FSettings = FHost.AcquireModuleSettings(module);
  FValid = FSettings != nullptr;
  if (!FValid) return;
  FModule = module;
  if (const uint32_t offset = ReadAs<uint32_t>(sidVersionVar)) FVersionVar = AnsiToWide(FHost.ReadVersionText(module, offset));
}

// The lists are shared_ptrs that callers may still hold, so they are detached from this object
// before the block goes back to the host.
TISWSettings::~TISWSettings() {
  if (FAddAttachs) FAddAttachs->ClearParent();
  if (FAddFields) FAddFields->ClearMesParent();
  if (FSettings) FHost.ReleaseModuleSettings(FSettings);
}

// The accessors of the settings table, each through the typed access of its kind.
#define PALVETTA_SW_DEFINE_PAIR(Name, Key, Kind, Default)                                                  \
  TSWKind##Kind TISWSettings::Get##Name() { return ReadAs<TSWKind##Kind>(sid##Name); }                     \
  void TISWSettings::Set##Name(const TSWKind##Kind& value) { WriteAs<TSWKind##Kind>(sid##Name, value); }
// These getters have no Get prefix but take the same read path as the pairs.
#define PALVETTA_SW_DEFINE_GETTER(Name, Key, Kind, Default) \
  TSWKind##Kind TISWSettings::Name() { return ReadAs<TSWKind##Kind>(sid##Name); }

// The cast to uint32_t keeps the stored bits: a stored -1 reads back as 4294967295. Narrow strings
// are the wide value converted to the system code page.
template <class T>
T TISWSettings::ReadAs(TSWSettingId row) {
  const TKey key = KeyOf(row);
  if constexpr (std::is_same_v<T, bool>) {
    return ReadBool(key);
  } else if constexpr (std::is_same_v<T, uint32_t>) {
    return static_cast<uint32_t>(ReadInt(key));
  } else if constexpr (std::is_same_v<T, int32_t> || std::is_enum_v<T>) {
    return static_cast<T>(ReadInt(key));
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    return ReadStr(key);
  } else {
    static_assert(std::is_same_v<T, std::string>);
    return WideToAnsi(ReadStr(key));
  }
}

// Unsigned values above INT32_MAX are stored as negative ints; ReadAs turns them back into the
// same bits.
template <class T>
void TISWSettings::WriteAs(TSWSettingId row, const T& value) {
  const TKey key = KeyOf(row);
  if constexpr (std::is_same_v<T, bool>) {
    WriteBool(key, value);
  } else if constexpr (std::is_same_v<T, uint32_t> || std::is_same_v<T, int32_t> || std::is_enum_v<T>) {
    WriteInt(key, static_cast<int32_t>(value));
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    WriteStr(key, value);
  } else {
    static_assert(std::is_same_v<T, std::string>);
    WriteStr(key, AnsiToWide(value));
  }
}

// Each table row becomes a definition that uses its sid##Name row id.
PALVETTA_SW_SETTINGS_PAIRS(PALVETTA_SW_DEFINE_PAIR)
PALVETTA_SW_MODULE_PAIRS(PALVETTA_SW_DEFINE_PAIR)
PALVETTA_SW_MODULE_GETTERS(PALVETTA_SW_DEFINE_GETTER)

#undef PALVETTA_SW_DEFINE_PAIR
#undef PALVETTA_SW_DEFINE_GETTER

bool TISWSettings::LinkInSettings() { return !ReadAs<bool>(sidNoSettings); }
// True only while MinDebugInfo is empty.
bool TISWSettings::LinkInMapFile() { return ReadAs<std::u16string>(sidMinDebugInfo).empty(); }
// CrashOnUnderrun picks the side only when CrashOnBuffer is set: Buffer=true and Underrun=false
// give overrun, and Buffer=false gives neither.
bool TISWSettings::CrashOnOverrun() { return ReadAs<bool>(sidCrashOnBuffer) && !ReadAs<bool>(sidCrashOnUnderrun); }
bool TISWSettings::CrashOnUnderrun() { return ReadAs<bool>(sidCrashOnBuffer) && ReadAs<bool>(sidCrashOnUnderrun); }

// A name with no row gets Row -1, and FindProp then searches the block by name.
TISWSettings::TKey TISWSettings::KeyOf(std::string_view name) noexcept {
  // Built once: every row's key to its row.
  static const std::unordered_map<std::string_view, int> rows = [] {
    std::unordered_map<std::string_view, int> keys;
    // The map keys view the table's own Key strings; emplace keeps the first row if a key repeats.
    for (int row = 0; row < kSWSettingCount; ++row) keys.emplace(kSWSettingRows[row].Key, row);
    return keys;
  }();
  const auto found = rows.find(name);
  return {name, found == rows.end() ? -1 : found->second};
}

bool TISWSettings::FindProp(const TKey& key, bool allowDefault, bool write, TPropertyType createTyp,
                            const TPropVisitor& visit) {
  if (FSettings) {
    std::lock_guard lock(FSettings->Lock);
    // A known row uses the block's row index; any other key is looked up by name.
    int index = key.Row >= 0 ? FSettings->RowProp(key.Row) : FSettings->FindPropIndex(key.Name);
    if (index < 0 && write) {
      TSWProperty& created = FSettings->Props.emplace_back();
      created.Name = std::string(key.Name);
      created.Typ = createTyp;
      index = static_cast<int>(FSettings->Props.size()) - 1;
      // Records the new index for the row so that the next lookup by row finds the created
      // property.
      if (key.Row >= 0 && static_cast<size_t>(key.Row) < FSettings->RowProps.size()) {
        FSettings->RowProps[static_cast<size_t>(key.Row)] = index;
      }
    }
    if (index >= 0) {
      // visit runs while FSettings->Lock is held, so it must not lock the same block again.
      visit(FSettings->Props[static_cast<size_t>(index)]);
      return true;
    }
  }
  if (!allowDefault) return false;
  // A default is handed over as a copy, so changes the visitor makes to it are lost.
  TSWProperty copy;
  if (!DefaultProperty(key.Row, copy)) return false;
  visit(copy);
  return true;
}

bool TISWSettings::IsMain(std::shared_ptr<TISWSettings>& main) {
  main = GetMainSettings();
  // True when no main settings are set, when this object is the main one, or when both belong to
  // the same module.
  return !main || main.get() == this || main->FModule == FModule;
}

// The own block answers under its lock alone; only a key it lacks asks which settings
// are the main ones, for the default or the main settings' answer.
template <class T>
T TISWSettings::ReadProp(const TKey& key, T (*pick)(const TSWProperty&), T (TISWSettings::*fallback)(const TKey&)) {
  T value{};
  // First pass: own block only, no defaults.
  if (FindProp(key, false, false, ptString, [&](TSWProperty& prop) { value = pick(prop); })) return value;
  std::shared_ptr<TISWSettings> main;
  // Another module's object hands the whole lookup, defaults included, to the main settings
  // through the same kind of read.
  if (!IsMain(main)) return ((*main).*fallback)(key);
  // If there is no default either, value stays value-initialized (false or 0).
  FindProp(key, true, false, ptString, [&](TSWProperty& prop) { value = pick(prop); });
  return value;
}

bool TISWSettings::ReadBool(const TKey& key) { return ReadProp(key, PickBool, &TISWSettings::ReadBool); }

int32_t TISWSettings::ReadInt(const TKey& key) { return ReadProp(key, PickInt, &TISWSettings::ReadInt); }

// Kept apart from ReadProp because only strings are expanded.
std::u16string TISWSettings::ReadStr(const TKey& key) {
  std::u16string value;
  const auto pickAndExpand = [&](TSWProperty& prop) { value = PickStr(prop); };
  if (FindProp(key, false, false, ptString, pickAndExpand)) {
    Expand(key, value);
    return value;
  }
  std::shared_ptr<TISWSettings> main;
  // A delegated string is expanded by the main object, with its module and its placeholder values.
  if (!IsMain(main)) return main->ReadStr(key);
  if (FindProp(key, true, false, ptString, pickAndExpand)) Expand(key, value);
  return value;
}

bool TISWSettings::GetPropBool(std::string_view name) { return ReadBool(KeyOf(name)); }

int32_t TISWSettings::GetPropInt(std::string_view name) { return ReadInt(KeyOf(name)); }

std::u16string TISWSettings::GetPropStr(std::string_view name) { return ReadStr(KeyOf(name)); }

void TISWSettings::Expand(const TKey& key, std::u16string& text) {
  // The frozen message is shown while the program hangs: nothing may be looked up then.
  if (key.Row == sidFrozenMsg) return;
  // A plain object passes empty exception values; derived objects supply their own.
  text = ExpandText(std::move(text), ExceptionPlaceholderValues());
}

std::u16string TISWSettings::ExpandText(std::u16string text, TPlaceholderValues values) {
  // values is a copy; the module version is always this object's own.
  values.ModVersionVar = FVersionVar;
  IPlaceholderFacts& facts = FHost.PlaceholderFacts();
  const uintptr_t executable = facts.ExecutableModule();
  // The app version comes from whichever object belongs to the executable. If neither this object
  // nor the main one does, it stays as the caller passed it.
  if (FModule == executable) {
    values.AppVersionVar = FVersionVar;
  } else if (std::shared_ptr<TISWSettings> main = GetMainSettings(); main && main->FModule == executable) {
    values.AppVersionVar = main->FVersionVar;
  }
  ExpandPlaceholders(facts, FModule, text, values);
  return text;
}

template <class T>
bool TISWSettings::WriteProp(const TKey& key, TPropertyType typ, const T& value, void (*store)(TSWProperty&, const T&)) {
  if (!FValid) return false;
  bool stored = false;
  // Creation uses typ, so a new property always matches; only an existing property of another type
  // leaves stored false.
  FindProp(key, false, true, typ, [&](TSWProperty& prop) {
    if (prop.Typ != typ) return;
    store(prop, value);
    stored = true;
  });
  return stored;
}

bool TISWSettings::WriteBool(const TKey& key, bool value) {
  return WriteProp<bool>(key, ptBoolean, value, [](TSWProperty& prop, const bool& v) { prop.VBool = v; });
}

bool TISWSettings::WriteInt(const TKey& key, int32_t value) {
  return WriteProp<int32_t>(key, ptInteger, value, [](TSWProperty& prop, const int32_t& v) { prop.VInt = v; });
}

bool TISWSettings::WriteStr(const TKey& key, std::u16string_view value) {
  return WriteProp<std::u16string_view>(key, ptString, value,
                                        [](TSWProperty& prop, const std::u16string_view& v) { prop.VStr = v; });
}

bool TISWSettings::SetPropBool(std::string_view name, bool value) { return WriteBool(KeyOf(name), value); }

bool TISWSettings::SetPropInt(std::string_view name, int32_t value) { return WriteInt(KeyOf(name), value); }

bool TISWSettings::SetPropStr(std::string_view name, std::u16string_view value) {
  return WriteStr(KeyOf(name), value);
}

void TISWSettings::SetListText(TSettingsList list, std::u16string_view text) {
  // Any list other than slAddFields writes to AddAttachs.
  WriteStr(KeyOf(list == TSettingsList::slAddFields ? sidAddFields : sidAddAttachs), text);
}

void TISWSettings::Reload() {
  if (FSettings) FHost.ReloadModuleSettings(FModule, FSettings);
}

std::shared_ptr<ISWFields> TISWSettings::GetAdditionalFields() {
  std::lock_guard lock(FListsLock);
  // Built once and returned from then on; this object is passed as the owner the list writes its
  // text back through.
  if (!FAddFields) FAddFields = ReadAdditionalFields(ReadAs<std::u16string>(sidAddFields), this);
  return FAddFields;
}

std::shared_ptr<ISWAttachments> TISWSettings::GetAdditionalAttachments() {
  std::lock_guard lock(FListsLock);
  if (!FAddAttachs) FAddAttachs = ReadAdditionalAttachments(ReadAs<std::u16string>(sidAddAttachs), this);
  return FAddAttachs;
}

bool TISWSettings::GetPluginEnabled(std::u16string_view plugin) {
  return IsItemInListText(ReadAs<std::u16string>(sidPlugins), plugin, u'|');
}

void TISWSettings::SetPluginEnabled(std::u16string_view plugin, bool value) {
  // Returning early avoids adding a duplicate or removing an item that is not there.
  if (GetPluginEnabled(plugin) == value) return;
  std::u16string list = ReadAs<std::u16string>(sidPlugins);
  if (value) {
    list = list.empty() ? std::u16string(plugin) : list + u"|" + std::u16string(plugin);
  } else {
    // Wrapping the list in delimiters lets the first and last items match too. For example,
    // "a|b|c" minus b becomes "|a|b|c|", then "|a|c|", then "a|c". Removing the only item leaves
    // "|", and substr(1, …) of that is empty.
    list = u"|" + list + u"|";
    ReplaceText(list, u"|" + std::u16string(plugin) + u"|", u"|", false);
    list = list.substr(1, list.size() - 2);
  }
  WriteAs<std::u16string>(sidPlugins, list);
}

namespace {
// Swapped atomically; exchange hands back the previous loader.
std::atomic<TAssistantLoader> gAssistantLoader{nullptr};
}  // namespace

TAssistantLoader SetAssistantLoader(TAssistantLoader loader) noexcept { return gAssistantLoader.exchange(loader); }

TAssistantPages TISWSettings::FindAssistantPages(std::u16string_view name) {
  TAssistantPages found;
  // Reads Assistant1, Assistant2, … and stops at the first empty one, so a gap in the numbering
  // ends the search.
  for (int number = 1;; ++number) {
    const std::u16string list = GetPropStr("Assistant" + std::to_string(number));
    if (list.empty()) return found;
    if (!SameTextW(SubStr(list, 0, u'|'), name)) continue;
    const bool dropScreenshot = !WillTakeScreenShot();
    found.Title = SubStr(list, 1, u'|');
    // Item 0 is the name, item 1 the title and the rest are pages. For example, "Send|Send
    // report|P1||ScrShotForm|P2" with no screenshot gives title "Send report" and pages P1 and P2.
    for (size_t index = 2; index < SubStrCount(list, u'|'); ++index) {
      std::u16string page = SubStr(list, index, u'|');
      if (page.empty() || (dropScreenshot && SameTextW(page, u"ScrShotForm"))) continue;
      found.Pages.push_back(std::move(page));
    }
    return found;
  }
}

std::shared_ptr<IWzAssistant> TISWSettings::GetAssistant(std::u16string_view name) {
  const TAssistantLoader loader = gAssistantLoader.load();
  // Without a loader the settings are not searched at all.
  if (!loader) return nullptr;
  const TAssistantPages pages = FindAssistantPages(name);
  if (pages.Title.empty() && pages.Pages.empty()) return nullptr;
  return loader(FModule, pages, *this);
}

void TISWSettings::FillFormCache(IFormCacheAssistant& assistant) {
  std::shared_ptr<TISWFields> cache;
  {
    std::lock_guard lock(FListsLock);
    // The cache is created on the first fill; before that, ReadFormCache does nothing.
    if (!FFormCache) {
      FFormCache = std::make_shared<TISWFields>();
      FFormCache->AcceptData();
    }
    cache = FFormCache;
  }
  // The fill runs on a copy of the pointer, outside FListsLock.
  palvetta::FillFormCache(*cache, assistant);
}

void TISWSettings::ReadFormCache(IFormCacheAssistant& assistant) {
  std::shared_ptr<TISWFields> cache;
  {
    std::lock_guard lock(FListsLock);
    cache = FFormCache;
  }
  if (cache) palvetta::ReadFormCache(*cache, assistant);
}

}  // namespace palvetta
