// thbtool's commands run in-process on a scratch directory: what they print, their exit codes,
// and that they never change a file they were not asked to write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/table/table_test_util.h"
#include "tests/tools/tool_fixture.h"
#include "tools/commands.h"

namespace thb {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class ThbtoolTest : public testing::ToolFixture {
 protected:
  // A table file with records: the default table, two records of subject 0, one of 10.
  void WriteTableWithRecords() {
    // PrepareListsAndRoutines needs the definitions in place and runs before the first
    // AppendRecord. A record goes to the subject in state.context.subject, not to the one
    // suggested by MakeRecord's 0: "Fund A" is later counted under subject 10.
    TableState state;
    state.definitions = DefaultTable();
    PrepareListsAndRoutines(state);
    state.context.subject = 0;
    // The text is one fixed-width row in which a field's position counts from 1. Company has
    // position 1 and length 30, so it fills indexes 0 to 29, and Policy # begins at index 30.
    std::string first(254, ' ');
    first.replace(0, 4, "Acme");
    first.replace(30, 5, "P-123");
    AppendRecord(state, testing::MakeRecord(0, first));
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the b
    // and e of "ber" would be read as part of \x81.
    AppendRecord(state, testing::MakeRecord(0,
                                            "Zenith \x81"
                                            "ber"));
    state.context.subject = 10;
    AppendRecord(state, testing::MakeRecord(0, "Fund A"));
    // ASSERT macros return from the enclosing function, which is why this helper returns void. A
    // failure here ends the helper, not the calling test.
    ASSERT_TRUE(SaveTable(fs_, dir_.path(), state).ok());
  }
};

TEST_F(ThbtoolTest, InitWritesTheInstallersNewFile) {
  ASSERT_EQ(Run({"init", dir_.path()}), 0) << err_.str();
  // The size pins the layout on disk, and loading the file back shows that the contents match the
  // default definitions too.
  const std::vector<uint8_t> bytes = ReadBytes(Fil());
  EXPECT_EQ(bytes.size(), 15156u);
  TableState state;
  ASSERT_TRUE(LoadTable(fs_, dir_.path(), state).ok());
  EXPECT_EQ(state.definitions, DefaultTable());
}

// The second name differs from the usual one only in case and must block init as well. Three bytes
// are no valid table, so the refusal depends on the name and not on the contents. Neither the file
// may change nor a backup appear.
TEST_F(ThbtoolTest, InitRefusesWhenATableFileIsThere) {
  for (const char* name : {"THBTable.FIL", "thbtable.fil"}) {
    // Each name gets its own directory, so that the file of the first round cannot cause the
    // refusal in the second.
    testing::TempDir dir;
    const std::vector<uint8_t> mine = {1, 2, 3};
    WriteBytes(dir.File(name), mine);
    EXPECT_EQ(Run({"init", dir.path()}), 1) << name;
    EXPECT_NE(err_.str().find("already exists"), std::string::npos);
    EXPECT_EQ(ReadBytes(dir.File(name)), mine) << name;
    EXPECT_FALSE(testing::FileExists(dir.File("THBTable.BAK")));
  }
}

TEST_F(ThbtoolTest, CheckListsTheElevenDefaultSubjectsOfACleanFile) {
  ASSERT_EQ(Run({"init", dir_.path()}), 0);
  ASSERT_EQ(Run({"check", Fil()}), 0) << out_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("subject 0 \"Insurance Policies\": 10 fields, 0 records"), std::string::npos);
  EXPECT_NE(out.find("subject 10 \"Investment Portfolio\": 12 fields, 0 records"),
            std::string::npos);
  // Subjects are numbered from 0, so the eleven end at 10; a free subject gets no line.
  EXPECT_EQ(out.find("subject 11"), std::string::npos);
  EXPECT_NE(out.find("no anomalies"), std::string::npos);
}

// Each case damages one place in a good file and expects exit code 1 with a message that names
// that place. Check must only report: the file is read back to show that it was not repaired.
TEST_F(ThbtoolTest, CheckReportsDamage) {
  WriteTableWithRecords();
  const std::vector<uint8_t> clean = ReadBytes(Fil());
  struct Damage {
    const char* name;
    size_t offset;  // where a byte is changed; past the end: the file is cut there
    uint8_t value;
    const char* reported;
  };
  // The leading 1 skips the tag byte in front of the first subject block, so this is the offset of
  // field 1 of subject 0.
  const size_t first_field = 1 + SubjectDefinition::kFieldsOffset;
  // Offsets are built from the layout: a tag byte precedes each subject block, and a block holds
  // three subjects. Subject 10 is therefore in the fourth block (subjects 9 to 11), behind three
  // tagged blocks, one more tag and subject 9; four field sizes then lead to its field 5. Offset 1
  // is the length byte of subject 0's title. Records start at kHeaderSize, so adding Record::kSize
  // reaches the second one.
  const std::vector<Damage> cases = {
      {"overlong title", 1, 255, "length byte 255 above its capacity 40"},
      {"slot of a free subject", kHeaderSize + Record::kSize, 12, "names free subject 12"},
      // The second record of subject 0: counted by its place among that subject's records.
      {"overlong record", kHeaderSize + Record::kSize + Record::kTextOffset, 255,
       "subject 0 record 2: length byte 255 above its capacity 254"},
      {"cut in the chunk", kHeaderSize + 300, 0, "last chunk has 300 of 3072 bytes"},
      {"gap in the positions", first_field + FieldDefinition::kPositionOffset, 2,
       "field 1 starts at 2, not at 1"},
      // Subject 3 is the first of the second subject block.
      {"subject behind a free one", 1 + kSubjectBlockSize + 1 + SubjectDefinition::kFreeFlagOffset,
       SubjectDefinition::kFree, "subject 4 is in use behind free subject 3"},
      {"free flag neither 0 nor 1", 1 + SubjectDefinition::kFreeFlagOffset, 2,
       "subject 0 has free flag 2 (0 is in use, 1 free) and is taken as free"},
      // Field 1 of subject 0 is a text of length 30: as a formula it names slot 30.
      {"formula slot beyond the 24", first_field + FieldDefinition::kTypeOffset, 1,
       "subject 0: field 1 names formula slot 30, beyond the 24"},
      // Field 5 of subject 10 (the second of the fourth block) is a choice of menu 1.
      {"choice menu beyond the 12",
       3 * (1 + kSubjectBlockSize) + 1 + SubjectDefinition::kSize +
           SubjectDefinition::kFieldsOffset + 4 * FieldDefinition::kSize +
           FieldDefinition::kSecondOffset,
       13, "subject 10: field 5 names choice menu 13, beyond the 12"},
  };
  for (const Damage& d : cases) {
    std::vector<uint8_t> bytes = clean;
    // This case is picked by its name, so the string here and the one in the table must stay the
    // same. Otherwise the byte at the offset would be overwritten and the file not cut.
    if (std::string(d.name) == "cut in the chunk") {
      bytes.resize(d.offset);
    } else {
      bytes[d.offset] = d.value;
    }
    WriteBytes(Fil(), bytes);
    EXPECT_EQ(Run({"check", Fil()}), 1) << d.name;
    EXPECT_NE(out_.str().find(d.reported), std::string::npos) << d.name << "\n" << out_.str();
    EXPECT_EQ(ReadBytes(Fil()), bytes) << d.name;
  }
}

TEST_F(ThbtoolTest, CheckCountsEachSubjectsRecords) {
  WriteTableWithRecords();
  ASSERT_EQ(Run({"check", Fil()}), 0) << out_.str();
  const std::string out = out_.str();
  // The total covers the whole file: two records of subject 0 and one of subject 10.
  EXPECT_NE(out.find(" bytes, 3 records\n"), std::string::npos) << out;
  EXPECT_NE(out.find("subject 0 \"Insurance Policies\": 10 fields, 2 records"), std::string::npos)
      << out;
  EXPECT_NE(out.find("subject 1 \"Art, Jewelry & Collectibles\": 9 fields, 0 records"),
            std::string::npos);
  // The line break is part of the expected text, because "1 record" alone would also be found in
  // "1 records".
  EXPECT_NE(out.find("subject 10 \"Investment Portfolio\": 12 fields, 1 record\n"),
            std::string::npos)
      << out;
}

// These inputs end with exit code 2, unlike a damaged table, which gives 1. A FIFO without a
// writer would block a plain open for reading, and /dev/zero never ends, so the command has to
// notice the kind of file instead of reading to the end.
TEST_F(ThbtoolTest, CheckSaysWhatIsWrongWithFilesThatAreNoTable) {
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*make)(const std::string& path);
    const char* said;
  } cases[] = {
      {"zeros", [](const std::string& p) { WriteBytes(p, std::vector<uint8_t>(1 << 20, 0)); },
       "is no table file: the file begins with byte 0, not with a subject block"},
      {"empty", [](const std::string& p) { WriteBytes(p, {}); }, "the file is empty"},
      {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO"},
      {"link to /dev/zero",
       [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
       "is a device"},
  };
  // The path is removed after each round, since mkfifo and symlink fail when the name already
  // exists. Unlinking the symlink leaves the device alone.
  for (const auto& c : cases) {
    c.make(Fil());
    EXPECT_EQ(Run({"check", Fil()}), 2) << c.name;
    EXPECT_NE(err_.str().find(c.said), std::string::npos) << c.name << ": " << err_.str();
    ::unlink(Fil().c_str());
  }
}

TEST_F(ThbtoolTest, CheckCountsOneInTheSingular) {
  TableState state;
  state.definitions = DefaultTable();
  PrepareListsAndRoutines(state);
  state.context.subject = 10;
  AppendRecord(state, testing::MakeRecord(0, "Fund A"));
  ASSERT_TRUE(SaveTable(fs_, dir_.path(), state).ok());
  std::vector<uint8_t> bytes = ReadBytes(Fil());
  // The first tag and block take 1 + 1800 bytes, so the stray byte lands at offset 1801, where the
  // second block's tag was. The loader has to skip it and find that tag again, or the subjects
  // behind it would be lost.
  bytes.insert(bytes.begin() + 1 + kSubjectBlockSize, 7);  // one stray byte between two blocks
  WriteBytes(Fil(), bytes);
  EXPECT_EQ(Run({"check", Fil()}), 1);
  const std::string out = out_.str();
  // 18229 is the 15156 bytes of a table without records, plus one chunk of 3072, plus the stray
  // byte.
  EXPECT_NE(out.find(": 18229 bytes, 1 record\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\"Investment Portfolio\": 12 fields, 1 record\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\"Insurance Policies\": 10 fields, 0 records\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n1 anomaly:\n  offset 1801: byte 7 where a tag belongs\n"),
            std::string::npos)
      << out;
  // The first stray byte is still there, so the count becomes 2 and the heading turns to the
  // plural.
  bytes.push_back(0);  // and one byte behind the end block
  WriteBytes(Fil(), bytes);
  EXPECT_EQ(Run({"check", Fil()}), 1);
  EXPECT_NE(out_.str().find("\n2 anomalies:\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find(": 1 byte after the end block\n"), std::string::npos) << out_.str();
}

TEST_F(ThbtoolTest, CheckListsTheFirstAnomaliesAndCountsTheRest) {
  WriteTableWithRecords();
  std::vector<uint8_t> bytes = ReadBytes(Fil());
  // Only the first tagged block is kept. Each of the 5000 zeros behind it is an anomaly of its
  // own, and the lost rest of the file adds six more.
  bytes.resize(1 + kSubjectBlockSize);
  bytes.resize(bytes.size() + 5000, 0);  // stray bytes where tags belong, then no more blocks
  WriteBytes(Fil(), bytes);
  EXPECT_EQ(Run({"check", Fil()}), 1);
  const std::string out = out_.str();
  EXPECT_NE(out.find("5006 anomalies:"), std::string::npos) << out.substr(0, 2000);
  // 5006 less 4906 leaves 100 anomalies that are listed. The size limit below makes sure that a
  // badly damaged file cannot flood the output.
  EXPECT_NE(out.find("and 4906 more of the loader's"), std::string::npos);
  EXPECT_LT(out.size(), 20000u);
}

TEST_F(ThbtoolTest, DumpShowsEveryRecordByItsFields) {
  WriteTableWithRecords();
  ASSERT_EQ(Run({"dump", Fil()}), 0) << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("subject 0 \"Insurance Policies\""), std::string::npos);
  EXPECT_NE(out.find("choice menu 1 \"Fund\": A=\" \" B=\"Bond Fund\""), std::string::npos);
  // A record line holds the subject, the record's number within that subject and then name=value
  // pairs, separated by tabs. The blanks that pad a field's name in front are dropped, and an
  // empty field still shows its name.
  EXPECT_NE(out.find("0\t1\tCompany:=Acme\tPolicy #:=P-123\tCoverage:=\tPremium:=\t"),
            std::string::npos)
      << out;
  // Code page 437 shows as UTF-8: 0x81 is u with diaeresis.
  EXPECT_NE(out.find("0\t2\tCompany:=Zenith \xC3\xBC"
                     "ber\tPolicy #:=\t"),
            std::string::npos);
  // Numbering starts again with each subject: the third record of the file is number 1 of subject
  // 10.
  EXPECT_NE(out.find("10\t1\tFund/Stock Name:=Fund A"), std::string::npos);
}

TEST_F(ThbtoolTest, DumpShowsWhatTheBytesHold) {
  TableState state;
  state.definitions = DefaultTable();
  // Fields count from 1, so this is the last of subject 0's ten. Dump is expected to show the
  // unknown code and still exit with 0; it does not judge the table.
  state.definitions.subject(0).field(10).type = 12;  // no type has that code
  PrepareListsAndRoutines(state);
  state.context.subject = 10;
  std::string text(254, ' ');
  text.replace(0, 6, "Fund A");
  // Position 62 is index 61. The byte is stored as the number 2, not the character '2', and dump
  // prints that number and not the entry's text.
  text[61] = 2;  // Investment Type (position 62): the second entry of its menu
  AppendRecord(state, testing::MakeRecord(0, text));
  ASSERT_TRUE(SaveTable(fs_, dir_.path(), state).ok());
  ASSERT_EQ(Run({"dump", Fil()}), 0) << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("  field 1 \"      Company:\" text row 2 col 2 len 30 pos 1 second 0 print "
                     "\" \" line 0 col 0 seq 1\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  field 10 \""), std::string::npos);
  EXPECT_NE(out.find("\" none (code 12) row "), std::string::npos) << out;
  EXPECT_NE(out.find("\nformula count 0\n"), std::string::npos);
  EXPECT_NE(out.find("\tInvestment Type:=2\tKeogh/IRA:=\t"), std::string::npos) << out;
}

// Covers no command, an unknown one, too few and too many arguments, and paths that do not exist.
// Each must also leave a message on the error stream.
TEST_F(ThbtoolTest, WrongCallsExitTwo) {
  const std::vector<CommandArgs> calls = {{},
                                          {"frobnicate"},
                                          {"check"},
                                          {"check", "a", "b"},
                                          {"dump"},
                                          {"init", "a", "b"},
                                          {"check", "/nonexistent/THBTable.FIL"},
                                          {"dump", "/nonexistent/THBTable.FIL"},
                                          {"init", "/nonexistent/dir"}};
  for (const CommandArgs& call : calls) {
    // Joins the arguments so that a failure shows which call it was.
    std::string shown;
    for (const std::string& arg : call) shown += arg + " ";
    EXPECT_EQ(Run(call), 2) << shown;
    EXPECT_FALSE(err_.str().empty()) << shown;
  }
}

TEST_F(ThbtoolTest, OutputThatCannotBeWrittenEndsWithExitTwo) {
  WriteTableWithRecords();
  // Every write fails, as on a full disk behind "> file".
  struct FullBuffer : std::streambuf {
    // The buffer has no room of its own, so each character reaches overflow, and the end-of-file
    // result makes the stream set its bad bit.
    int overflow(int) override { return traits_type::eof(); }
  } full;
  std::ostream out(&full);
  for (const char* command : {"check", "dump"}) {
    // Run always writes to out_, so this test builds its own context and has to empty err_ itself.
    err_.str("");
    ToolContext context{fs_, out, err_};
    EXPECT_EQ(RunTool({command, Fil()}, context), 2) << command;
    EXPECT_EQ(err_.str(),
              "thbtool " + std::string(command) + ": the output could not be written\n");
    // The bad bit stays set until cleared. Without this, dump would start on a stream that had
    // already failed instead of meeting the failure itself.
    out.clear();
  }
}

TEST_F(ThbtoolTest, WrongCallsSayWhatIsWrongAndTheUsage) {
  const struct {
    CommandArgs call;
    const char* said;
  } cases[] = {
      {{"check"}, "thbtool check: name one table file\nusage: thbtool check FILE [--repair]\n"},
      {{"dump", "a", "b"}, "thbtool dump: name one table file\nusage: thbtool dump FILE\n"},
      {{"check", "--bogus"},
       "thbtool check: unknown option --bogus\nusage: thbtool check FILE [--repair]\n"},
      {{"dump", "--bogus"},
       "thbtool dump: unknown option --bogus (a file of that name is ./--bogus)\n"
       "usage: thbtool dump FILE\n"},
      {{"init", "-x"},
       "thbtool init: unknown option -x (a file of that name is ./-x)\nusage: thbtool init "
       "[DIR]\n"},
      {{"init", "a", "b"}, "thbtool init: name one directory\nusage: thbtool init [DIR]\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.call), 2) << c.said;
    EXPECT_EQ(err_.str(), c.said);
  }
}

TEST_F(ThbtoolTest, AFileThatCannotBeReadIsNamedOnceWithTheReason) {
  const std::string missing = dir_.File("missing.FIL");
  EXPECT_EQ(Run({"check", missing}), 2);
  EXPECT_EQ(err_.str(), "thbtool check: cannot read " + missing + ": No such file or directory\n");
  // A directory, as thb takes one: the table file in it is named, where there is one.
  EXPECT_EQ(Run({"dump", dir_.path()}), 2);
  EXPECT_EQ(err_.str(), "thbtool dump: cannot read " + dir_.path() +
                            ": it is a directory holding no table file\n");
  ASSERT_EQ(Run({"init", dir_.path()}), 0);
  EXPECT_EQ(Run({"check", dir_.path()}), 2);
  EXPECT_EQ(err_.str(), "thbtool check: cannot read " + dir_.path() +
                            ": it is a directory; its table file is " + Fil() + "\n");
}

TEST_F(ThbtoolTest, HelpForTheToolAndEachCommand) {
  EXPECT_EQ(Run({"--help"}), 0);
  // This loop reads the output of the general help, so it must come before the next one, whose
  // calls to Run replace that output.
  for (const Command& command : Commands()) {
    EXPECT_NE(out_.str().find(command.name), std::string::npos);
  }
  for (const Command& command : Commands()) {
    EXPECT_EQ(Run({std::string(command.name), "--help"}), 0) << command.name;
    EXPECT_NE(out_.str().find("usage: thbtool " + std::string(command.name)), std::string::npos);
  }
  EXPECT_FALSE(testing::FileExists(Fil()));  // "init --help" wrote nothing
}

TEST_F(ThbtoolTest, NoUsageLineEndsInABlank) {
  std::vector<std::string> texts;
  Run({"--help"});
  texts.push_back(out_.str());
  // The keys command takes no arguments, so its usage line ends right after the name, where a
  // separating blank could easily be left behind.
  Run({"keys", "--help"});
  texts.push_back(out_.str());
  EXPECT_EQ(Run({"keys", "extra"}), 2);
  EXPECT_EQ(err_.str(), "thbtool keys: takes no arguments\nusage: thbtool keys\n");
  texts.push_back(err_.str());
  for (const std::string& text : texts) {
    // An empty text would pass the search below without proving anything.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find(" \n"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace thb
