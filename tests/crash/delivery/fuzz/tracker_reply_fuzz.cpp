// Feeds arbitrary bytes as a bug tracker's answer to every reader of those answers: the
// path search with each kind of match, the value texts, and the lists that BugZilla,
// Mantis and FogBugz answers are read into. A value read out of an answer is never longer
// than the answer (decoding only shortens), and no reader may crash or hang.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "crash/delivery/bugzilla_texts.h"
#include "crash/delivery/fogbugz_texts.h"
#include "crash/delivery/mantis_texts.h"
#include "crash/delivery/xml_values.h"

using namespace palvetta;

namespace {

void CheckWithin(const std::string& raw, std::string_view answer) {
  if (raw.size() > answer.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  CheckWithin(ExtractXml(answer, "<methodResponse>|<params>|<value>"), answer);
  CheckWithin(ExtractXml(answer, "<struct>|<member>|<name>", 2), answer);
  std::vector<std::u16string> names;
  TXmlMatch resolved;
  resolved.NameElement = "name";
  resolved.ResolveName = true;
  resolved.Names = &names;
  CheckWithin(ExtractXml(answer, "<struct>|<struct>|<member>", 0, resolved), answer);
  TXmlMatch named;
  named.NameElement = "name";
  named.Name = u"developer";
  CheckWithin(ExtractXml(answer, "<return|<item", 0, named), answer);
  for (const std::string& item : ExtractXmlAll(answer, "<item")) CheckWithin(item, answer);
  if (XmlText(answer).size() > size) std::abort();

  TTrackerChoices choices;
  ReadBugZillaProducts(answer, choices);
  BugZillaFieldValues(answer, {u"bug_severity", u"severity"});
  ReadXmlRpcAnswer(answer);
  ReadMantisProjects(answer, choices.Projects, choices.ProjectIds);
  MantisItems(answer, "name");
  ReadSoapAnswer(answer);
  ReadFogBugzServer(answer);
  ReadFogBugzAnswer(answer);
  FogBugzList(answer, "area", "sArea");
  return 0;
}
