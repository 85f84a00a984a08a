// The bug trackers' requests, the lists read from their answers and the fitting of the
// configured values.
#include <gtest/gtest.h>

#include "crash/delivery/bugzilla_texts.h"
#include "crash/delivery/fogbugz_texts.h"
#include "crash/delivery/mantis_texts.h"

namespace palvetta {
namespace {

// Holds each character that XML escaping must change; the expected bodies below show `&`, `<`, `>`
// and the double quote turned into `&amp;`, `&lt;`, `&gt;` and `&quot;`, with the spaces kept.
const std::u16string kHostile = u"a & b < c > \"d\"";

// Puts the value in unescaped, so callers pass text that is already escaped, as "Tools &amp; more"
// below.
std::string XmlRpcString(std::string_view name, std::string_view value) {
  return "<member><name>" + std::string(name) + "</name><value><string>" + std::string(value) +
         "</string></value></member>";
}

// Builds the shape the products and fields answers use for components, versions and values: an
// array of structs that each hold only a "name" string member.
std::string NamedStructs(std::string_view member, const std::vector<std::string_view>& names) {
  std::string out = "<member><name>" + std::string(member) + "</name><value><array><data>";
  for (const std::string_view name : names) out += "<value><struct>" + XmlRpcString("name", name) + "</struct></value>";
  return out + "</data></array></value></member>";
}

TEST(BugZillaCall, BodyEscapesValuesAndItsTailsHaveTheAnnouncedLengths) {
  const std::u16string user = u"me@x.org", password = u"p<w>";
  // The true flag wraps "ids" in an array of int. The empty "alias" value adds no member at all,
  // so the expected text holds only two members.
  const std::string members =
      EncodeBugZillaParams({{"summary", "string", kHostile}, {"ids", "int", u"12", true}, {"alias", "string", u""}});
  EXPECT_EQ(members,
            "<member><name>summary</name><value><string>a &amp; b &lt; c &gt; &quot;d&quot;</string></value>"
            "</member><member><name>ids</name><value><array><data><value><int>12</int></value></data></array>"
            "</value></member>");
  // With both account pointers given, the login member opens the struct and the password goes out
  // escaped as p&lt;w&gt;.
  const std::string head = BugZillaCallHead("Bug.create", &user, &password, members, false);
  EXPECT_EQ(head.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><methodCall><methodName>Bug.create</methodName>"
                       "<params><param><value><struct><member><name>Bugzilla_login</name>",
                       0),
            0u);
  EXPECT_NE(head.find("<string>p&lt;w&gt;</string>"), std::string::npos);
  // 47 is "</struct></value></param></params></methodCall>" (9 + 8 + 8 + 9 + 13). The file tail's
  // 26 more close the base64, value and member elements (9 + 8 + 9), so a sender can know the
  // whole length before streaming the file.
  EXPECT_EQ(BugZillaCallTail(false).size(), 47u);
  EXPECT_EQ(BugZillaCallTail(true).size(), 73u);
  // Without an account and with a file, the head ends in the open base64 value of a "data" member,
  // and the encoded bytes can follow straight after it.
  const std::string withFile = BugZillaCallHead("m", nullptr, nullptr, "", true);
  EXPECT_EQ(withFile.substr(withFile.size() - 40), "<member><name>data</name><value><base64>");
  // Four characters for each started group of three bytes, padding included, no line breaks: 1 and
  // 3 give 4, 1536 = 512 groups gives 2048, 1537 = 513 groups gives 2052.
  for (const auto& [size, length] : std::vector<std::pair<uint64_t, uint64_t>>{{0, 0}, {1, 4}, {3, 4}, {4, 8}, {1536, 2048}, {1537, 2052}}) {
    EXPECT_EQ(Base64Length(size), length);
  }
}

TEST(BugZillaAnswers, ReadProductsFieldsAndFaults) {
  // The second product is escaped in the answer and has no versions.
  const std::string products = "<struct><member><name>products</name><value><array><data><value><struct>" +
                               XmlRpcString("name", "Palvetta") + NamedStructs("components", {"Core", "UI"}) +
                               NamedStructs("versions", {"1.0"}) + "</struct></value><value><struct>" +
                               XmlRpcString("name", "Tools &amp; more") + NamedStructs("components", {"Misc"}) +
                               "</struct></value></data></array></value></member></struct>";
  TTrackerChoices choices;
  ReadBugZillaProducts(products, choices);
  EXPECT_EQ(choices.Projects, (std::vector<std::u16string>{u"Palvetta", u"Tools & more"}));
  // Components from all products go into one list; AreaProjects runs parallel to it and names each
  // one's product. Versions hold only "1.0", since the second product has none.
  EXPECT_EQ(choices.Areas, (std::vector<std::u16string>{u"Core", u"UI", u"Misc"}));
  EXPECT_EQ(choices.AreaProjects, (std::vector<std::u16string>{u"Palvetta", u"Palvetta", u"Tools & more"}));
  EXPECT_EQ(choices.Versions, std::vector<std::u16string>{u"1.0"});

  const std::string fields = "<struct><member><name>fields</name><value><array><data>"
                             "<value><struct>" + XmlRpcString("name", "severity") + NamedStructs("values", {"major", "minor"}) +
                             "</struct></value><value><struct>" + XmlRpcString("name", "bug_severity") +
                             NamedStructs("values", {"blocker"}) + "</struct></value></data></array></value></member></struct>";
  // Given both names, the values come from "bug_severity": the list names it first, though the
  // answer lists "severity" first. A field the answer lacks gives an empty list.
  EXPECT_EQ(BugZillaFieldValues(fields, {u"bug_severity", u"severity"}), std::vector<std::u16string>{u"blocker"});
  EXPECT_EQ(BugZillaFieldValues(fields, {u"op_sys"}), std::vector<std::u16string>{});

  const std::string created = "<?xml version='1.0'?><methodResponse><params><param><value><struct><member>"
                              "<name>id</name><value><int>42</int></value></member></struct></value></param>"
                              "</params></methodResponse>";
  // The int member comes back as its text "42".
  EXPECT_EQ(XmlRpcText(XmlRpcMember(ReadXmlRpcAnswer(created).Value, u"id")), u"42");
  // The fault's string is unescaped, and an answer with a fault is not Ok.
  const TXmlRpcAnswer fault = ReadXmlRpcAnswer(
      "<methodResponse><fault><value><struct><member><name>faultCode</name><value><int>51</int></value></member>" +
      XmlRpcString("faultString", "Invalid &lt;login&gt;") + "</struct></value></fault></methodResponse>");
  EXPECT_FALSE(fault.Ok());
  EXPECT_EQ(fault.Fault, u"Invalid <login>");
}

// With at least two `$`-prefixed checksums, the alias is the second without its `$`. With
// `$00000000` as the second, it is the computer name without spaces or commas ("MY PC,1" gives
// "MYPC1"). With fewer than two checksums it is empty, whatever the computer name.
TEST(BugZillaAlias, IsTheSecondChecksumOrTheComputerName) {
  const struct {
    std::u16string Crc, Computer, Alias;
  } cases[] = {
      {u"$1a2b3c4d, $5e6f7081, $92a3b4c5", u"PC", u"5e6f7081"},
      {u"$1a2b3c4d, $00000000, $92a3b4c5", u"MY PC,1", u"MYPC1"},
      {u"$1a2b3c4d", u"PC", u""},
      {u"", u"PC", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(BugZillaAlias(c.Crc, c.Computer), c.Alias) << c.Crc.size();
}

// "Secret" is no product, so the first one, Palvetta, is taken. "Misc" and "2.0" belong to Tools,
// so Palvetta's first component and version replace them. Os and Priority come out as "Other" and
// "P2", not the first entries of their lists.
TEST(FitBugZillaIssue, TakesTheFirstEnterableProductAndItsFirstComponent) {
  TTrackerChoices choices;
  choices.Projects = {u"Palvetta", u"Tools"};
  choices.Areas = {u"Core", u"UI", u"Misc"};
  choices.AreaProjects = {u"Palvetta", u"Palvetta", u"Tools"};
  choices.Versions = {u"1.0", u"2.0"};
  choices.VersionProjects = {u"Palvetta", u"Tools"};
  choices.Oss = {u"Linux", u"Other"};
  choices.Priorities = {u"P1", u"P2"};
  choices.Severities = {u"blocker"};
  TTrackerIssue issue;
  issue.Project = u"Secret";
  issue.Area = u"Misc";
  issue.Version = u"2.0";
  issue.Os = u"Windows 10";
  const TBugZillaBug bug = FitBugZillaIssue(choices, issue);
  EXPECT_EQ(bug.Product, u"Palvetta");
  EXPECT_EQ(bug.Component, u"Core");
  EXPECT_EQ(bug.Version, u"1.0");
  EXPECT_EQ(bug.Os, u"Other");
  EXPECT_EQ(bug.Priority, u"P2");
  EXPECT_EQ(bug.Severity, u"blocker");
  EXPECT_EQ(bug.Platform, u"PC");  // no list: the default stays
}

TEST(MantisCall, EnvelopeDeclaresItsPrefixesAndEscapesTheIssue) {
  const std::u16string user = u"me", password = u"pw&";
  // The params follow the password inside the method element, which closes before the extra data
  // "<ns2:X/>" is added.
  const std::string head = MantisCallHead("mc_version", &user, &password, "<p/>", "<ns2:X/>", false);
  EXPECT_NE(head.find("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), std::string::npos);
  EXPECT_NE(head.find("<password xsi:type=\"xsd:string\">pw&amp;</password><p/></ns1:mc_version><ns2:X/>"),
            std::string::npos);
  // The file tail is 40 characters longer, matching "</content>" (10) plus
  // "</ns1:mc_issue_attachment_add>" (30), because with a file the head leaves both elements open.
  EXPECT_EQ(MantisCallTail("mc_version", false).size(), 36u);
  EXPECT_EQ(MantisCallTail("mc_issue_attachment_add", true).size(), 76u);
  const std::string withFile = MantisCallHead("mc_issue_attachment_add", &user, &password, "<p/>", "", true);
  // With a file, the head ends in an open base64Binary content element of 37 characters, ready for
  // the encoded bytes.
  EXPECT_EQ(withFile.substr(withFile.size() - 37), "<content xsi:type=\"xsd:base64Binary\">");

  TTrackerIssue issue;
  issue.Title = kHostile;
  issue.Description = kHostile;
  TMantisIssue fitted;
  fitted.ProjectId = u"3";
  fitted.Category = u"General";
  fitted.SeverityId = u"80";
  // Title goes to summary and description is escaped the same way. Project and severity are href
  // references to separate ObjectRef elements with ids 2 and 5. The empty Version, HandlerId and
  // PriorityId add no element, while os is sent empty.
  const std::string data = MantisIssueData(fitted, issue);
  EXPECT_EQ(data,
            "<ns2:IssueData id=\"1\" xsi:type=\"ns2:IssueData\" xmlns:ns2=\"ns2\"><project href=\"#2\"/>"
            "<severity href=\"#5\"/><summary xsi:type=\"xsd:string\">a &amp; b &lt; c &gt; &quot;d&quot;</summary>"
            "<category xsi:type=\"xsd:string\">General</category><os xsi:type=\"xsd:string\"></os>"
            "<description xsi:type=\"xsd:string\">a &amp; b &lt; c &gt; &quot;d&quot;</description></ns2:IssueData>"
            "<ns2:project id=\"2\" xsi:type=\"ns2:ObjectRef\"><id xsi:type=\"xsd:long\">3</id></ns2:project>"
            "<ns2:severity id=\"5\" xsi:type=\"ns2:ObjectRef\"><id xsi:type=\"xsd:long\">80</id></ns2:severity>");
}

TEST(MantisAnswers, ReadProjectsToAnyDepthAndTheDeveloperLevel) {
  const std::string projects =
      "<item><id>1</id><name>Top</name><subprojects><item><id>2</id><name>Mid</name><subprojects><item><id>3</id>"
      "<name>Leaf</name></item></subprojects></item></subprojects></item><item><id>4</id><name>Other</name></item>";
  std::vector<std::u16string> names, ids;
  // Subprojects are read to any depth, each named by its parents' path joined with "/" and listed
  // right after its parent. The ids run parallel to the names.
  ReadMantisProjects(projects, names, ids);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Top", u"Top/Mid", u"Top/Mid/Leaf", u"Other"}));
  EXPECT_EQ(ids, (std::vector<std::u16string>{u"1", u"2", u"3", u"4"}));
  const std::string levels = "<item><id>25</id><name>reporter</name></item><item><id>55</id><name>Developer</name></item>";
  // The level name matches without regard to case.
  EXPECT_EQ(MantisItemId(levels, u"developer"), u"55");
  // Each item's text is read whatever its attributes, and it is unescaped.
  EXPECT_EQ(MantisItems("<item xsi:type=\"xsd:string\">General</item><item>UI &amp; Look</item>"),
            (std::vector<std::u16string>{u"General", u"UI & Look"}));
  const TSoapAnswer fault = ReadSoapAnswer("<SOAP-ENV:Fault><faultcode>x</faultcode><faultstring>Access denied"
                                           "</faultstring></SOAP-ENV:Fault>");
  EXPECT_FALSE(fault.Ok());
  EXPECT_EQ(fault.Fault, u"Access denied");
}

// The text is cut before the word "build", in any case, together with the space before it. A text
// that starts with "build" stays whole. The rest is cut to 31 characters, and a trailing space may
// remain: "Windows Server 2022 Datacenter " is exactly 31.
TEST(MantisOs, DropsTheBuildNumberAndKeeps31Characters) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"Windows 10 x64 build 19045", u"Windows 10 x64"},
      {u"Windows 7 BUILD 7601 Service Pack 1", u"Windows 7"},
      {u"build 7601", u"build 7601"},
      {u"Windows Server 2022 Datacenter Edition x64", u"Windows Server 2022 Datacenter "},
  };
  for (const auto& [os, sent] : cases) EXPECT_EQ(MantisOs(os), sent);
}

TEST(FitMantisIssue, SendsIdsAndOnlyWhatTheProjectHas) {
  TTrackerChoices choices;
  choices.Projects = {u"Palvetta", u"Tools"};
  choices.ProjectIds = {u"1", u"2"};
  choices.Areas = {u"General", u"Misc"};
  choices.AreaProjects = {u"Palvetta", u"Tools"};
  choices.Versions = {u"1.0"};
  choices.VersionProjects = {u"Palvetta"};
  choices.Users = {u"ann", u"bob"};
  choices.UserIds = {u"7", u"8"};
  choices.UserProjects = {u"Tools", u"Tools"};
  choices.Severities = {u"minor", u"crash"};
  choices.SeverityIds = {u"50", u"70"};
  TTrackerIssue issue;
  issue.Project = u"tools";
  issue.Area = u"General";
  issue.Version = u"1.0";
  issue.AssignTo = u"BOB";
  // "tools" and "BOB" match Tools and bob without regard to case, giving ids 2 and 8. "General" is
  // Palvetta's, so Tools' only area "Misc" is used. The version stays empty because Tools has
  // none. No priority list leaves PriorityId empty, and SeverityId comes out as 70, crash's id,
  // though the issue sets no severity.
  const TMantisIssue fitted = FitMantisIssue(choices, issue);
  EXPECT_EQ(fitted.ProjectId, u"2");
  EXPECT_EQ(fitted.Category, u"Misc");
  EXPECT_EQ(fitted.Version, u"");
  EXPECT_EQ(fitted.HandlerId, u"8");
  EXPECT_EQ(fitted.PriorityId, u"");
  EXPECT_EQ(fitted.SeverityId, u"70");
}

TEST(FogBugz, CallUrlsServerAndFitting) {
  // Only the values are percent-encoded, byte by byte as UTF-8, "@", "." and the space included: é
  // becomes %C3%A9. The command goes first.
  EXPECT_EQ(FogBugzCallUrl("/fb/api.asp", "logon", {{"email", u"a@b.c"}, {"password", u"p w&\u00e9"}}),
            "/fb/api.asp?cmd=logon&email=a%40b%2Ec&password=p%20w%26%C3%A9");
  // The url "api.asp?" becomes the script "/api.asp", with a slash in front and the "?" dropped. A
  // response with minversion 9 and no version is not usable.
  const TFogBugzServer server =
      ReadFogBugzServer("<response><version>8</version><minversion>1</minversion><url>api.asp?</url></response>");
  EXPECT_TRUE(server.Usable);
  EXPECT_EQ(server.Script, "/api.asp");
  EXPECT_FALSE(ReadFogBugzServer("<response><minversion>9</minversion><url>api.asp?</url></response>").Usable);
  const TFogBugzAnswer error = ReadFogBugzAnswer("<response><error code=\"1\">Bad &amp; wrong</error></response>");
  EXPECT_FALSE(error.Ok());
  EXPECT_EQ(error.Error, u"Bad & wrong");
  // Reads the named child of each "project" element; CDATA content comes back literally.
  EXPECT_EQ(FogBugzList("<projects><project><ixProject>1</ixProject><sProject><![CDATA[A & B]]></sProject></project>"
                        "</projects>",
                        "project", "sProject"),
            std::vector<std::u16string>{u"A & B"});

  TTrackerChoices choices;
  choices.Projects = {u"Palvetta"};
  choices.Areas = {u"Misc", u"Not Spam", u"Core"};
  choices.AreaProjects = {u"Inbox", u"Palvetta", u"Palvetta"};
  choices.Categories = {u"Feature", u"Bug"};
  choices.Users = {u"Ann Lee"};
  const struct {
    std::u16string Project, Area, AssignTo;
    std::u16string FittedProject, FittedArea, FittedAssignTo;
  } cases[] = {
      {u"palvetta", u"core", u"ann lee", u"Palvetta", u"Core", u"Ann Lee"},
      {u"Palvetta", u"Misc", u"Bob", u"Palvetta", u"Not Spam", u""},  // Misc is another project's
      {u"Secret", u"Core", u"", u"", u"", u""},
  };
  // The fitting changes the issue in place and returns the category "Bug", though "Feature" is
  // listed first. A project or area matched regardless of case takes the list's spelling. "Misc"
  // belongs to Inbox, so Palvetta's first area, "Not Spam", is taken. An unknown user empties
  // AssignTo, and an unknown project empties all three.
  for (const auto& c : cases) {
    TTrackerIssue issue;
    issue.Project = c.Project;
    issue.Area = c.Area;
    issue.AssignTo = c.AssignTo;
    EXPECT_EQ(FitFogBugzIssue(choices, issue), u"Bug");
    EXPECT_EQ(issue.Project, c.FittedProject);
    EXPECT_EQ(issue.Area, c.FittedArea);
    EXPECT_EQ(issue.AssignTo, c.FittedAssignTo);
  }
  // A response holding a case with an ixBug counts as a case made.
  EXPECT_TRUE(FogBugzCaseMade("<response><case ixBug=\"12\" operations=\"edit\"></case></response>"));
}

}  // namespace
}  // namespace palvetta
