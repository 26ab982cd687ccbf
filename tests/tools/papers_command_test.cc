// thbtool papers: add, list, remove and extract for the record a subject and a number name;
// the papers follow the record's text through a sort, the table file is never written, and
// check reports papers whose record changed. Wrong calls are exit 2 with the usage.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/papers_link.h"
#include "table/record_sort.h"
#include "table/table_backups.h"
#include "table/table_file.h"
#include "tests/table/table_test_util.h"
#include "tests/tools/tool_fixture.h"
#include "tools/commands.h"

namespace thb {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class PapersCommandTest : public testing::ToolFixture {
 protected:
  PapersCommandTest() {
    // Stored out of order, as an import leaves them: the data window shows Acme Auto first.
    Save({"Zenith Home", "Acme Auto"});
    WriteBytes(source_.File("policy.pdf"), {'%', 'P', 'D', 'F', '-'});
    WriteBytes(source_.File("car.jpg"), {0xFF, 0xD8, 0xFF});
  }
  void Save(const std::vector<std::string>& texts) {
    TableState state;
    state.definitions = DefaultTable();
    PrepareListsAndRoutines(state);
    for (const std::string& text : texts) AppendRecord(state, testing::MakeRecord(0, text));
    ASSERT_TRUE(SaveTable(fs_, dir_.path(), state).ok());
  }
  CommandArgs Papers(const std::string& record, CommandArgs rest) {
    CommandArgs args{"papers", Fil(), "--subject", "0", "--record", record};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
  }

  testing::TempDir source_;
};

TEST_F(PapersCommandTest, AddsListsExtractsAndRemovesWithoutWritingTheTable) {
  const std::vector<uint8_t> table = ReadBytes(Fil());
  ASSERT_EQ(Run(Papers("1", {"add", source_.File("policy.pdf"), source_.File("car.jpg")})), kToolOk)
      << err_.str();
  EXPECT_NE(out_.str().find("added policy.pdf (5 bytes) as THBPapers/P000001.pdf"),
            std::string::npos)
      << out_.str();
  EXPECT_EQ(ReadBytes(Fil()), table);

  ASSERT_EQ(Run(Papers("1", {"list"})), kToolOk) << err_.str();
  EXPECT_EQ(out_.str(),
            "2 papers:\n"
            "  policy.pdf  PDF document  5 bytes  THBPapers/P000001.pdf\n"
            "  car.jpg  JPEG picture  3 bytes  THBPapers/P000002.jpg\n");
  ASSERT_EQ(Run(Papers("2", {})), kToolOk);
  EXPECT_EQ(out_.str(), "0 papers\n") << "the other record has none";

  testing::TempDir out;
  ASSERT_EQ(Run(Papers("1", {"extract", out.path()})), kToolOk) << err_.str();
  EXPECT_EQ(ReadBytes(out.File("car.jpg")), ReadBytes(source_.File("car.jpg")));
  EXPECT_EQ(Run(Papers("1", {"extract", out.path()})), kToolFailed) << "never replaces";
  EXPECT_NE(err_.str().find("is there already"), std::string::npos) << err_.str();

  ASSERT_EQ(Run(Papers("1", {"remove", "car.jpg"})), kToolOk) << err_.str();
  EXPECT_NE(out_.str().find("kept as THBBackups/papers/P000002.jpg_car.jpg"), std::string::npos);
  EXPECT_TRUE(testing::FileExists(dir_.File("THBBackups/papers/P000002.jpg_car.jpg")));
  EXPECT_EQ(Run(Papers("1", {"remove", "car.jpg"})), kToolFailed);
  EXPECT_NE(err_.str().find("has no paper \"car.jpg\""), std::string::npos) << err_.str();
  EXPECT_EQ(ReadBytes(Fil()), table);
}

TEST_F(PapersCommandTest, PapersFollowTheRecordThroughASortAndCheckFindsAChangedOne) {
  ASSERT_EQ(Run(Papers("2", {"add", source_.File("policy.pdf")})), kToolOk) << err_.str();
  ASSERT_EQ(Run({"check", Fil()}), kToolOk) << out_.str();
  EXPECT_NE(out_.str().find("1 paper\nno anomalies"), std::string::npos) << out_.str();

  Save({"Acme Auto", "Zenith Home"});  // sorted as thb saves it: the same second record
  ASSERT_EQ(Run(Papers("2", {"list"})), kToolOk);
  EXPECT_NE(out_.str().find("policy.pdf"), std::string::npos) << out_.str();
  ASSERT_EQ(Run(Papers("1", {"list"})), kToolOk);
  EXPECT_EQ(out_.str(), "0 papers\n");

  Save({"Acme Auto", "Zenith Home and Garden"});  // its text changed where no index was kept
  EXPECT_EQ(Run({"check", Fil()}), kToolFindings);
  EXPECT_NE(out_.str().find("paper \"policy.pdf\" (THBPapers/P000001.pdf) of subject 0 belongs "
                            "to no record of the table"),
            std::string::npos)
      << out_.str();
}

std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from << " in " << text;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(PapersCommandTest, ExportCarriesThePapersAndImportReplaceGivesThemBackAfterEdits) {
  ASSERT_EQ(Run(Papers("1", {"add", source_.File("policy.pdf"), source_.File("car.jpg")})),
            kToolOk);
  ASSERT_EQ(Run(Papers("2", {"add", source_.File("car.jpg")})), kToolOk);
  const std::string csv = dir_.File("out.csv");
  ASSERT_EQ(Run({"export", Fil(), "--subject", "0", "--out", csv}), kToolOk) << err_.str();
  const std::string exported = ReadText(csv);
  EXPECT_NE(exported.find(",Papers\r\n"), std::string::npos) << exported;
  EXPECT_NE(exported.find("Acme Auto  \",,,,,,P000001.pdf P000002.jpg\r\n"), std::string::npos)
      << exported;

  // The Acme policy renamed in a spreadsheet, the Zenith one's row left out.
  std::string edited = Replaced(exported, "\"Acme Auto  \",", "Acme Autos Mutual,");
  const size_t zenith = edited.find("Zenith Home");
  edited.erase(zenith, edited.find('\n', zenith) + 1 - zenith);
  WriteText(csv, edited);
  ASSERT_EQ(Run({"import", Fil(), "--subject", "0", "--replace", csv}), kToolOk) << err_.str();
  ASSERT_EQ(Run(Papers("1", {"list"})), kToolOk);
  EXPECT_NE(out_.str().find("2 papers:\n  policy.pdf"), std::string::npos) << out_.str();
  // The record left out is gone: its paper is kept as one of a deleted record, no anomaly.
  ASSERT_EQ(Run({"check", Fil()}), kToolOk) << out_.str();
  EXPECT_NE(out_.str().find("1 paper of deleted records kept"), std::string::npos) << out_.str();
  // No record number reaches it now; --deleted tells the record it was kept for, and the file.
  ASSERT_EQ(Run({"papers", Fil(), "--deleted"}), kToolOk) << err_.str();
  EXPECT_NE(out_.str().find("1 paper of deleted records:\n"
                            "  subject 0  \"Zenith Home\"  car.jpg  JPEG picture  3 bytes  "
                            "THBPapers/P000003.jpg\nUndo in thb"),
            std::string::npos)
      << out_.str();
  ASSERT_EQ(Run({"papers", Fil(), "--deleted", "--subject", "1"}), kToolOk) << err_.str();
  EXPECT_NE(out_.str().find("0 papers of deleted records\n"), std::string::npos) << out_.str();

  // A name that is no paper of the subject is a problem of its row: nothing is imported.
  WriteText(csv, Replaced(edited, "P000002.jpg", "P000099.jpg"));
  const std::vector<uint8_t> table = ReadBytes(Fil());
  EXPECT_EQ(Run({"import", Fil(), "--subject", "0", "--replace", csv}), kToolFindings);
  EXPECT_NE(err_.str().find("\"P000099.jpg\" is no paper of this subject"), std::string::npos)
      << err_.str();
  EXPECT_EQ(ReadBytes(Fil()), table);
}

TEST_F(PapersCommandTest, CheckTellsAndRepairsASaveCutShortBetweenTheTableAndItsPapers) {
  ASSERT_EQ(Run(Papers("2", {"add", source_.File("policy.pdf")})), kToolOk);  // Zenith Home
  // A save that wrote its pending index and the table, and ended before the index.
  TableState state;
  ASSERT_TRUE(LoadTable(fs_, dir_.path(), state).ok());
  ASSERT_TRUE(state.papers.Load(fs_, Fil(), [&state] { return FingerprintOf(state); }).ok());
  ReplaceRecordAt(state, 0, 0, testing::MakeRecord(0, "Zenith Home and Garden"));
  ASSERT_TRUE(state.papers.WritePending(fs_, FingerprintOf(state)).ok());
  ASSERT_TRUE(SaveTable(fs_, dir_.path(), state).ok());

  EXPECT_EQ(Run({"check", Fil()}), kToolFindings);
  EXPECT_NE(out_.str().find("the papers index is behind the table"), std::string::npos)
      << out_.str();
  EXPECT_EQ(out_.str().find("belongs to no record"), std::string::npos)
      << "checked against the index the save wrote: " << out_.str();
  ASSERT_EQ(Run({"check", Fil(), "--repair"}), kToolOk) << out_.str();
  EXPECT_NE(out_.str().find("repaired: the papers index the last save wrote"), std::string::npos);
  EXPECT_FALSE(testing::FileExists(dir_.File("THBPapers/THBPapers.PND")));
  ASSERT_EQ(Run(Papers("2", {"list"})), kToolOk);
  EXPECT_NE(out_.str().find("policy.pdf"), std::string::npos) << out_.str();

  // One whose table was never saved is dropped; a paper copied in whose index never came is
  // kept among the backups.
  ReplaceRecordAt(state, 0, 0, testing::MakeRecord(0, "never saved"));
  ASSERT_TRUE(state.papers.WritePending(fs_, FingerprintOf(state)).ok());
  WriteBytes(dir_.File("THBPapers/P000007.png"), {1});
  EXPECT_EQ(Run({"check", Fil()}), kToolFindings);
  EXPECT_NE(out_.str().find("left by a save that did not replace the table"), std::string::npos)
      << out_.str();
  ASSERT_EQ(Run({"check", Fil(), "--repair"}), kToolOk) << out_.str();
  EXPECT_TRUE(testing::FileExists(dir_.File("THBBackups/papers/P000007.png_unknown")));
  ASSERT_EQ(Run(Papers("2", {"list"})), kToolOk);
  EXPECT_NE(out_.str().find("policy.pdf"), std::string::npos) << out_.str();
}

// The members of a ustar archive as a reader takes them: each header's checksum checked, its
// name and its bytes; "" as a name where the archive is broken.
std::vector<std::pair<std::string, std::string>> TarMembers(const std::string& archive) {
  std::vector<std::pair<std::string, std::string>> members;
  size_t at = 0;
  while (at + 512 <= archive.size() && archive[at] != '\0') {
    std::string header = archive.substr(at, 512);
    const uint64_t said = std::stoull(header.substr(148, 6), nullptr, 8);
    header.replace(148, 8, 8, ' ');
    uint64_t sum = 0;
    for (const char c : header) sum += static_cast<unsigned char>(c);
    const size_t size = std::stoull(header.substr(124, 11), nullptr, 8);
    if (sum != said || header.substr(257, 6) != std::string("ustar\0", 6) || header[156] != '0') {
      members.push_back({"", ""});
      return members;
    }
    members.push_back({header.substr(0, header.find('\0')), archive.substr(at + 512, size)});
    at += 512 + (size + 511) / 512 * 512;
  }
  if (archive.size() != at + 1024 || archive.find_first_not_of('\0', at) != std::string::npos) {
    members.push_back({"", "no end blocks"});
  }
  return members;
}

TEST_F(PapersCommandTest, ExportWithPapersBundlesTheCsvAndThePapersInOneArchive) {
  ASSERT_EQ(Run(Papers("1", {"add", source_.File("policy.pdf"), source_.File("car.jpg")})),
            kToolOk);
  const std::string tar = dir_.File("policies.tar");
  ASSERT_EQ(Run({"export", Fil(), "--subject", "0", "--with-papers", tar}), kToolOk) << err_.str();
  EXPECT_EQ(out_.str(), "wrote " + tar + ": 00_Insurance_Policies.csv and 2 papers\n");
  ASSERT_EQ(Run({"export", Fil(), "--subject", "0"}), kToolOk);
  const std::vector<std::pair<std::string, std::string>> members = TarMembers(ReadText(tar));
  const std::vector<std::pair<std::string, std::string>> wanted = {
      {"00_Insurance_Policies.csv", out_.str()},
      {"papers/P000001.pdf", ReadText(source_.File("policy.pdf"))},
      {"papers/P000002.jpg", ReadText(source_.File("car.jpg"))}};
  EXPECT_EQ(members, wanted);
  EXPECT_FALSE(testing::FileExists(tar + ".tmp"));

  EXPECT_EQ(Run({"export", Fil(), "--all", "--with-papers", tar}), kToolFailed);
  EXPECT_NE(err_.str().find("--with-papers writes one subject's CSV"), std::string::npos);
}

TEST_F(PapersCommandTest, TheReportListsEachItemsPapersWhenAsked) {
  ASSERT_EQ(Run(Papers("1", {"add", source_.File("policy.pdf"), source_.File("car.jpg")})),
            kToolOk);
  const std::string csv = dir_.File("report.csv");
  ASSERT_EQ(
      Run({"report", Fil(), "--subject", "0", "--columns", "Company", "--papers", "--csv", csv}),
      kToolOk)
      << err_.str();
  const std::string report = ReadText(csv);
  EXPECT_NE(report.find("Company,Papers\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\"Acme Auto  \",\"policy.pdf, car.jpg\"\r\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("Zenith Home,\r\n"), std::string::npos) << report;
  ASSERT_EQ(Run({"report", Fil(), "--subject", "0", "--columns", "Company", "--csv", csv}),
            kToolOk);
  EXPECT_EQ(ReadText(csv).find("Papers"), std::string::npos) << "only when asked";
}

TEST_F(PapersCommandTest, ADeletedRecordsPapersComeBackWithTheBackupThatHoldsIt) {
  ASSERT_EQ(Run(Papers("2", {"add", source_.File("policy.pdf")})), kToolOk);  // Zenith Home
  TableState state;
  ASSERT_TRUE(LoadTable(fs_, dir_.path(), state).ok());
  ASSERT_TRUE(state.papers.Load(fs_, Fil(), [&state] { return FingerprintOf(state); }).ok());
  DeleteRecordAt(state, 0, 0);
  BackupOutcome outcome;
  ASSERT_TRUE(SaveTableKeepingBackup(fs_, dir_.path(), state,
                                     {.generations = 5, .now = {2027, 1, 4, 9, 30, 0}}, &outcome)
                  .ok());
  ASSERT_FALSE(outcome.kept.empty()) << outcome.problem;
  ASSERT_EQ(Run({"check", Fil()}), kToolOk) << out_.str();
  EXPECT_NE(out_.str().find("1 paper of deleted records kept"), std::string::npos) << out_.str();

  ASSERT_EQ(Run({"backups", Fil(), "restore", outcome.kept, "--yes"}), kToolOk) << err_.str();
  ASSERT_EQ(Run(Papers("2", {"list"})), kToolOk);
  EXPECT_NE(out_.str().find("policy.pdf"), std::string::npos) << out_.str();
  ASSERT_EQ(Run({"check", Fil()}), kToolOk) << out_.str();
  EXPECT_EQ(out_.str().find("deleted records"), std::string::npos) << out_.str();
}

TEST_F(PapersCommandTest, WrongCallsAndRefusedFilesAreExitTwo) {
  const std::string big = source_.File("film.mp4");
  WriteBytes(big, {});
  std::filesystem::resize_file(big, 50 * 1024 * 1024 + 1);  // sparse: it takes no room
  struct Case {
    CommandArgs args;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {{"papers", Fil()}, "name the record with --subject S and --record N"},
           {Papers("0", {}), "--record is a record's number, 1 or more"},
           {Papers("x", {}), "--record is a record's number, 1 or more"},
           {Papers("3", {}), "subject 0 has 2 records; there is no record 3"},
           {Papers("1", {"add"}), "say list, add PATH..."},
           {Papers("1", {"remove"}), "say list, add PATH..."},
           {Papers("1", {"list", "extra"}), "say list, add PATH..."},
           {Papers("1", {"sort"}), "say list, add PATH..."},
           {{"papers", Fil(), "--deleted", "--record", "1"}, "--deleted only lists"},
           {{"papers", Fil(), "--deleted", "extract", "x"}, "--deleted only lists"},
           {{"papers", Fil(), "--deleted", "--subject", "Nothing"}, "Nothing"},
           {{"papers", Fil(), "--subject", "Nothing", "--record", "1"}, "Nothing"},
           {Papers("1", {"add", big}), "more than the 50 MB a paper may have"},
           {Papers("1", {"add", source_.path()}), "was not added"},
           {Papers("1", {"add", source_.File("none.png")}), "No such file"},
           {{"papers", dir_.File("none.FIL"), "--subject", "0", "--record", "1"}, "none.FIL"},
       }) {
    EXPECT_EQ(Run(c.args), kToolFailed) << ::testing::PrintToString(c.args);
    EXPECT_NE(err_.str().find(c.message), std::string::npos)
        << ::testing::PrintToString(c.args) << "\n"
        << err_.str();
  }
  EXPECT_FALSE(testing::FileExists(dir_.File("THBPapers/P000001.mp4")));
}

}  // namespace
}  // namespace thb
