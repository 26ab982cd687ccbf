// thbtool export and import run in-process on a scratch directory: records out and back in
// byte for byte, in both formats; every kind of bad input refused with its row, column and
// reason and the table file left byte for byte as it was; the calls and their exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"
#include "platform/posix_file_system.h"
#include "table/table_file.h"
#include "table/table_lock.h"
#include "tests/table/table_test_util.h"
#include "tests/tools/all_types_table.h"
#include "tests/tools/tool_fixture.h"
#include "tools/commands.h"
#include "tools/ending_file_system.h"

namespace thb {
namespace {

using testing::kAllTypesSubject;
using testing::ReadBytes;

std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, std::string_view text) {
  // Binary mode keeps CR LF and LF as given. The stream is a temporary, closed at the end of the
  // statement, so the file is complete before the next call reads it.
  std::ofstream(path, std::ios::binary) << text;
}

class ExportImportTest : public testing::ToolFixture {
 protected:
  std::string File(std::string_view name) const { return dir_.File(name); }

  // Saves the all-types table with these records in subject 11; returns the records as the
  // list holds them.
  void SaveTable(std::vector<Record> records) {
    TableState state;
    state.definitions = testing::AllTypesTable();
    PrepareListsAndRoutines(state);
    state.context.subject = kAllTypesSubject;
    for (const Record& record : records) AppendRecord(state, record);
    ASSERT_TRUE(thb::SaveTable(fs_, dir_.path(), state).ok());
  }
  // The table with subject 11 emptied, as the import of an export finds it.
  void EmptySubject() {
    TableState state;
    ASSERT_TRUE(LoadTable(fs_, dir_.path(), state).ok());
    state.list(kAllTypesSubject)->Clear();
    ASSERT_TRUE(thb::SaveTable(fs_, dir_.path(), state).ok());
  }
  std::vector<Record> StoredRecords() {
    TableState state;
    EXPECT_TRUE(LoadTable(fs_, dir_.path(), state).ok());
    return state.list(kAllTypesSubject)->ToVector();
  }
};

// Builds a record by hand from the stored characters, not from what a user would see: dates as
// bare digits, amounts without a point. The numbers are one-based positions that follow from the
// lengths of the data fields in kAllTypesFields: 1, then 1 + 20 = 21, 21 + 6 = 27, and so on to
// 61. They must change together with that list; totals and formulas take no room in the record.
Record AllTypesRecord(std::string_view item, std::string_view date, std::string_view month_year,
                      std::string_view count, std::string_view cost, std::string_view phone,
                      char choice, std::string_view cost_text, std::string_view insured) {
  std::string text(254, ' ');
  const auto left = [&text](size_t position, std::string_view v) {
    text.replace(position - 1, v.size(), v);
  };
  // Sets the value against the field's right end: "007" at position 31 with length 6 begins at
  // offset 31 - 1 + 6 - 3 = 33, behind three blanks. The value must not be longer than the field,
  // or it would begin in the field before.
  const auto right = [&text](size_t position, size_t length, std::string_view v) {
    text.replace(position - 1 + length - v.size(), v.size(), v);
  };
  left(1, item);
  left(21, date);
  left(27, month_year);
  right(31, 6, count);
  right(37, 10, cost);
  left(47, phone);
  // Offset 56 is position 57. The byte is the number of the menu entry, not its letter, and a
  // blank stands for no choice.
  text[56] = choice;
  left(58, cost_text);
  right(61, 8, insured);
  return testing::MakeRecord(kAllTypesSubject, text);
}

// Records of every field type, already in the order the data window sorts them, so that an
// export and a re-import into the emptied subject give back the table file byte for byte.
std::vector<Record> FixtureRecords() {
  // The records mix full fields with part-typed and empty ones: a date without a year, a month
  // alone, half a phone number. The choices ' ' and 1 are different on purpose: no choice is
  // exported as an empty value, entry 1 as the menu's own " ", and the import has to tell them
  // apart again.
  return {
      AllTypesRecord("Clock \"Big Ben\"", "0704", "", "", "5", "212555", ' ', "", ""),
      AllTypesRecord("Lamp, brass", "123188", "0695", "12345", "123456", "2125551234", 2, "x",
                     "99999999"),
      AllTypesRecord("Sofa", "", "12", "7", "", "", 1, "", "0"),
  };
}

// --- the round trip ---

// An input without end (/dev/zero on the standard input) is refused once it passes what any
// household's records are, with a message and exit status 2, for import and render-print alike;
// the table file is as it was.
TEST_F(ExportImportTest, AnInputWithoutEndIsRefusedNotReadToTheEnd) {
  class Zeros final : public std::streambuf {
   protected:
    int_type underflow() override {
      std::fill(std::begin(block_), std::end(block_), '\0');
      setg(block_, block_, block_ + sizeof block_);
      return traits_type::to_int_type(block_[0]);
    }

   private:
    char block_[1 << 16];
  };
  SaveTable(FixtureRecords());
  const std::vector<uint8_t> before = ReadBytes(Fil());
  for (const CommandArgs& args :
       {CommandArgs{"import", Fil(), "--subject", "11", "-"}, CommandArgs{"render-print", "-"}}) {
    SCOPED_TRACE(args[0]);
    Zeros zeros;
    std::istream in(&zeros);
    err_.str("");
    ToolContext context{fs_, out_, err_, &in};
    EXPECT_EQ(RunTool(args, context), kToolFailed);
    EXPECT_NE(err_.str().find("larger than 64 MiB"), std::string::npos) << err_.str();
    EXPECT_EQ(ReadBytes(Fil()), before);
  }
}

// Files made from a private table are private: every export (one subject, --all as files or as
// JSON) gets no more permission than the table has, whatever the umask would give, and never
// more than a file it replaces had.
TEST_F(ExportImportTest, ExportsGetNoMorePermissionThanTheTable) {
  SaveTable(FixtureRecords());
  ASSERT_EQ(::chmod(Fil().c_str(), 0600), 0);
  const mode_t old_mask = ::umask(022);
  WriteText(File("replaced.csv"), "old");
  ASSERT_EQ(::chmod(File("replaced.csv").c_str(), 0400), 0);
  struct Case {
    CommandArgs args;
    std::string written;
    mode_t mode;
  };
  const Case cases[] = {
      {{"export", Fil(), "--subject", "11", "--out", File("one.csv")}, File("one.csv"), 0600},
      {{"export", Fil(), "--all", "--format", "json", "--out", File("all.json")},
       File("all.json"),
       0600},
      {{"export", Fil(), "--all", "--out", File("every")},
       File("every/11_Everything_More.csv"),
       0600},
      {{"export", Fil(), "--subject", "11", "--out", File("replaced.csv")},
       File("replaced.csv"),
       0400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ASSERT_EQ(Run(c.args), 0) << err_.str();
    struct stat st {};
    ASSERT_EQ(::stat(c.written.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.mode);
  }
  ::umask(old_mask);
}

// An ending signal (SIGTERM, SIGINT, SIGHUP) that comes while import writes the table: the file
// system thbtool works through stops writing, the save removes THBTable.NEW, the lock goes with
// THBTable.LCK, and the table file is as it was. Here the signal "comes" at the first write of
// the new file, through the flag the handler of thbtool's main sets.
TEST_F(ExportImportTest, AnImportEndedByASignalLeavesNeitherTheNewFileNorTheLock) {
  class SignalAtFirstWrite final : public ForwardingFileSystem {
   public:
    SignalAtFirstWrite(FileSystem& base, volatile std::sig_atomic_t& flag)
        : ForwardingFileSystem(base), flag_(flag) {}
    Status CreateNew(const std::string& path, const FileInfo* like,
                     std::unique_ptr<WritableFile>* file) override {
      if (path.find("THBTable.NEW") != std::string::npos) flag_ = SIGTERM;
      return base().CreateNew(path, like, file);
    }

   private:
    volatile std::sig_atomic_t& flag_;
  };
  SaveTable(FixtureRecords());
  const std::string csv = File("in.csv");
  ASSERT_EQ(Run({"export", Fil(), "--subject", "11", "--out", csv}), 0) << err_.str();
  EmptySubject();
  const std::vector<uint8_t> before = ReadBytes(Fil());

  volatile std::sig_atomic_t ending = 0;
  SignalAtFirstWrite signalling(fs_, ending);
  EndingFileSystem ending_fs(signalling, ending);
  std::istringstream in;
  ToolContext context{ending_fs, out_, err_, &in};
  err_.str("");
  EXPECT_EQ(RunTool({"import", Fil(), "--subject", "11", csv}, context), kToolFailed) << err_.str();
  EXPECT_NE(err_.str().find("ended by signal"), std::string::npos) << err_.str();
  EXPECT_EQ(ReadBytes(Fil()), before);
  EXPECT_FALSE(std::filesystem::exists(File("THBTable.NEW")));
  EXPECT_FALSE(std::filesystem::exists(File("THBTable.LCK")));
}

TEST_F(ExportImportTest, RandomRecordsOfEveryTypeComeBackByteForByteInBothFormats) {
  std::mt19937 random(1717);
  for (const char* format : {"csv", "json"}) {
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE(std::string(format) + " round " + std::to_string(round));
      RecordList records;
      const int count = std::uniform_int_distribution<int>(0, 40)(random);
      for (int i = 0; i < count; ++i) records.Append(testing::RandomAllTypesRecord(random, 6));
      records.Sort();  // the order an export writes and so an import appends
      SaveTable(records.ToVector());
      const std::vector<uint8_t> before = ReadBytes(Fil());

      const std::string out = File(std::string("out.") + format);
      ASSERT_EQ(Run({"export", Fil(), "--subject", "11", "--out", out}), 0) << err_.str();
      EXPECT_EQ(err_.str(), "");  // no record that would not come back
      EmptySubject();
      ASSERT_EQ(Run({"import", Fil(), "--subject", "Everything & More", out}), 0) << err_.str();
      EXPECT_EQ(ReadBytes(Fil()), before);
      ASSERT_EQ(Run({"check", Fil()}), 0) << out_.str();
    }
  }
}

// Checks the CSV with a reader that shares no code with the tool, so that a mistake made alike in
// its writer and its reader cannot hide.
TEST_F(ExportImportTest, CsvOpensAsExpectedColumnsInPythonsCsvModuleAndReimportsByteForByte) {
  SaveTable(FixtureRecords());
  const std::vector<uint8_t> before = ReadBytes(Fil());
  const std::string csv = File("everything.csv");
  ASSERT_EQ(Run({"export", Fil(), "--subject", "11", "--out", csv}), 0) << err_.str();

  // What a spreadsheet-like reader makes of it: the rows as texts, and the amounts as numbers.
  const std::string script = File("read.py");
  // Columns 3, 4, 8 and 9, counted from 0, are Count, Cost, Insured and Worth. Python's float()
  // fails on a thousands comma or a dollar sign, so amounts must be written as bare numbers. An
  // empty one becomes None, which is null in the JSON.
  WriteText(script,
            "import csv, json, sys\n"
            "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
            "    rows = list(csv.reader(f))\n"
            "amounts = [[float(r[i]) if r[i] else None for i in (3, 4, 8, 9)] for r in rows[1:]]\n"
            "print(json.dumps({'rows': rows, 'amounts': amounts}))\n");
  const std::string result = File("result.json");
  const std::string command = "python3 " + script + " " + csv + " > " + result;
  // This needs python3 on the path. A missing interpreter or an error in the script gives a status
  // other than 0 and ends the test here.
  ASSERT_EQ(std::system(command.c_str()), 0);
  const nlohmann::json read = nlohmann::json::parse(ReadText(result));
  // The tenth field shares its title with the fifth and so carries its number, "Cost (10)". The
  // two totals have no column, and the formula comes last though it is field 9. Worth is
  // F4*F5+F8/1000, where the total F8 is 0.05 + 1234.56 = 1234.61. The lamp gives 12345 * 1234.56
  // + 1.23461 = 15240644.43; the other two each lack a factor, which counts as 0, and show 1.23.
  const nlohmann::json expected_rows = {
      {"Item", "Acquired", "Expires", "Count", "Cost", "Phone", "Type", "Cost (10)", "Insured",
       "Worth (computed)"},
      {"Clock \"Big Ben\"", "07/04/", "", "", "0.05", "(212) 555-", "", "", "", "1.23"},
      {"Lamp, brass", "12/31/88", "06/95", "12345", "1234.56", "(212) 555-1234", "Bond Fund", "x",
       "999999.99", "15240644.43"},
      {"Sofa", "", "12/", "7", "", "", " ", "", "0.00", "1.23"},
  };
  EXPECT_EQ(read["rows"], expected_rows);
  const nlohmann::json expected_amounts = {{nullptr, 0.05, nullptr, 1.23},
                                           {12345.0, 1234.56, 999999.99, 15240644.43},
                                           {7.0, nullptr, 0.0, 1.23}};
  EXPECT_EQ(read["amounts"], expected_amounts);

  EmptySubject();
  // The import has to undo every display form: "(212) 555-" becomes 212555 again, "07/04/" becomes
  // 0704 and 0.05 the single digit 5. The Worth column is read but not stored.
  ASSERT_EQ(Run({"import", Fil(), "--subject", "11", csv}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "added 3 records to subject 11 \"Everything & More\" in " + Fil() + "\n");
  EXPECT_EQ(ReadBytes(Fil()), before);
}

TEST_F(ExportImportTest, JsonHoldsTheSubjectItsFieldsAndItsRecordsWithAmountsAsExactNumbers) {
  SaveTable(FixtureRecords());
  ASSERT_EQ(Run({"export", Fil(), "--subject", "11", "--format", "json"}), 0) << err_.str();
  const std::string text = out_.str();
  // Written exactly: two decimals for dollars, however a double would print them.
  EXPECT_NE(text.find("\"Cost\": 1234.56, \"Phone\": \"(212) 555-1234\""), std::string::npos);
  EXPECT_NE(text.find("\"Insured\": 0.00"), std::string::npos);
  EXPECT_NE(text.find("\"Count\": null"), std::string::npos);
  // Once parsed, 0.00 can no longer be told from 0.0, so the digits are checked in the raw text
  // above and the structure and values from here on.
  const nlohmann::json document = nlohmann::json::parse(text);
  EXPECT_EQ(document["subject"], 11);
  EXPECT_EQ(document["title"], "Everything & More");
  // A braced list of pairs that each begin with a string becomes a JSON object here, not a list of
  // lists.
  const nlohmann::json date = {
      {"line", 2}, {"title", "Acquired"}, {"type", "date - mm/dd/yy"}, {"length", 6}};
  EXPECT_EQ(document["fields"][1], date);
  const nlohmann::json formula = {{"line", 9},
                                  {"title", "Worth (computed)"},
                                  {"type", "formula"},
                                  {"formula", "F4*F5+F8/1000"}};
  EXPECT_EQ(document["fields"][9], formula);
  EXPECT_EQ(document["records"].size(), 3u);
  EXPECT_EQ(document["records"][1]["Count"], 12345);
  EXPECT_EQ(document["records"][1]["Type"], "Bond Fund");
}

TEST_F(ExportImportTest, AllSubjectsGoToOneJsonDocumentOrOneCsvFilePerSubject) {
  SaveTable(FixtureRecords());
  ASSERT_EQ(Run({"export", Fil(), "--all", "--format", "json"}), 0) << err_.str();
  const nlohmann::json document = nlohmann::json::parse(out_.str());
  // Eleven default subjects, 0 to 10, and the one added as 11. All are in use, so the index in the
  // list equals the subject's number.
  ASSERT_EQ(document["subjects"].size(), 12u);
  EXPECT_EQ(document["subjects"][1]["title"], "Art, Jewelry & Collectibles");
  EXPECT_EQ(document["subjects"][11]["records"].size(), 3u);

  // A whole export imports into the subject of the same title.
  WriteText(File("all.json"), out_.str());
  // The output was written to a file first because the next call clears out_.
  EmptySubject();
  // No --format is given, so the tool has to find out by itself that this input is JSON.
  ASSERT_EQ(Run({"import", Fil(), "--subject", "11", File("all.json")}), 0) << err_.str();
  EXPECT_EQ(StoredRecords().size(), 3u);

  const std::string dir = File("csv");
  // The directory does not exist yet; the export creates it. Each file is named by the subject's
  // number in two digits and its title, where a run of blanks and signs becomes one underscore:
  // "Everything & More" gives Everything_More.
  ASSERT_EQ(Run({"export", Fil(), "--all", "--out", dir}), 0) << err_.str();
  EXPECT_NE(out_.str().find("11_Everything_More.csv (3 records)"), std::string::npos);
  EXPECT_EQ(ReadText(dir + "/01_Art_Jewelry_Collectibles.csv").substr(0, 11), "Item,Descri");
  // The file must equal what the export of the single subject prints without --out. The lambda
  // runs that second export within the comparison and replaces out_, so the file list had to be
  // checked before.
  EXPECT_EQ(ReadText(dir + "/11_Everything_More.csv"), [&] {
    Run({"export", Fil(), "--subject", "11"});
    return out_.str();
  }());
}

// --- what the export says it cannot give back ---

TEST_F(ExportImportTest, ExportNamesTheRecordsAnImportWouldNotGiveBackByteForByte) {
  std::vector<Record> records = FixtureRecords();
  // Three ways to fail the round trip: a typed point that the import drops because it stores bare
  // digits, a month 13 that the export shows but the import refuses, and leading zeros that the
  // import strips.
  records.push_back(AllTypesRecord("Typed point", "", "", "", "12.50", "", ' ', "", ""));
  records.push_back(AllTypesRecord("Wrong date", "133188", "", "", "", "", ' ', "", ""));
  records.push_back(AllTypesRecord("Zeros", "", "", "007", "", "", ' ', "", ""));
  SaveTable(records);
  // These are warnings: the export is still written and the exit code stays 0.
  ASSERT_EQ(Run({"export", Fil(), "--subject", "11"}), 0);
  const std::string err = err_.str();
  EXPECT_NE(err.find("3 records would not come back byte for byte"), std::string::npos) << err;
  EXPECT_NE(err.find("column \"Cost\": the stored \"     12.50\" would come back as "
                     "\"      1250\""),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("\"13/31/88\" would be refused: is not a date: there is no month 13"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("the stored \"   007\" would come back as \"     7\""), std::string::npos)
      << err;
}

// --- bad input ---

struct BadInput {
  const char* name;
  // Used only as the extension of the input file; the call passes no --format.
  const char* format;
  std::string input;
  // Has to follow "thbtool import: " directly; more text may come behind it.
  std::string message;
};

TEST_F(ExportImportTest, BadInputIsRefusedWithItsRowColumnAndReasonAndTheTableStaysAsItWas) {
  // A row is a record, not a line. In CSV the header is row 1, so the first record is row 2; JSON
  // has no header and its first record is row 1. A line break inside quotes does not raise the
  // row, and the CR of a CR LF is not part of the last value, which is why "5x" is quoted without
  // it. Column 30 in the JSON parse error is the brace behind the stray comma.
  const BadInput cases[] = {
      {"quoted value with a line break and commas", "csv",
       "Item,Cost\n\"Lamp, brass,\nshaded\",5\n",
       "row 2, column \"Item\": \"Lamp, brass,\\nshaded\" holds a line break, which a field "
       "cannot store"},
      {"byte order mark before an unknown column", "csv", "\xEF\xBB\xBFItem,Colour\nLamp,red\n",
       "column \"Colour\": is no field of the subject \"Everything & More\" (its fields: \"Item\", "
       "\"Acquired\", \"Expires\", \"Count\", \"Cost\", \"Phone\", \"Type\", \"Cost (10)\", "
       "\"Insured\")"},
      {"CR LF line ends, the last value bad", "csv", "Item,Cost\r\nLamp,5\r\nVase,5x\r\n",
       "row 3, column \"Cost\": \"5x\" is not an amount"},
      {"value too long", "csv", "Item\nA lamp of brass and glass\n",
       "row 2, column \"Item\": \"A lamp of brass and glass\" is 25 characters long; the field "
       "holds 20"},
      {"impossible date", "csv", "Item,Acquired\nLamp,13/45/88\n",
       "row 2, column \"Acquired\": \"13/45/88\" is not a date: there is no month 13"},
      {"amount with letters", "csv", "Cost\n12.5O\n",
       "row 2, column \"Cost\": \"12.5O\" is not an amount"},
      {"choice that is no entry", "csv", "Type\nBonds\n",
       "row 2, column \"Type\": \"Bonds\" is not an entry of the menu \"Fund\" (A (blank), B "
       "\"Bond "
       "Fund\", C \"Cert of Deposit\", D \"Mutual Fund\", E \"Money Market\", F \"Stock\")"},
      {"bytes that are not UTF-8", "csv", "Item\nCaf\xE9\n",
       "the input is not UTF-8 text: byte 0xE9 on line 2, column 4 (save the file as UTF-8)"},
      {"empty file", "csv", "", "the input is empty"},
      {"a quote left open", "csv", "Item\n\"Lamp\n",
       "row 2: a quoted value opened on line 2 is never closed"},
      {"a row of the wrong width", "csv", "Item,Cost\nLamp\n",
       "row 2: has 1 value; the header names 2 columns"},
      {"a character code page 437 lacks", "csv", "Item\n€uro\n",
       "row 2, column \"Item\": \"€uro\" holds \"€\" (U+20AC), which code page 437 lacks"},
      {"negative amount", "csv", "Cost\n-5.00\n",
       "row 2, column \"Cost\": \"-5.00\" is negative; a dollar field holds no negative amounts"},
      {"too many digits", "csv", "Count\n1234567\n",
       "row 2, column \"Count\": \"1234567\" has 7 digits; the field holds at most 6"},
      {"a short phone number", "csv", "Phone\n555-1234\n",
       "row 2, column \"Phone\": \"555-1234\" has 7 digits; a phone number has 10 (one only partly "
       "filled in is written as the data window shows it, such as \"(212) 55\")"},
      {"JSON that does not parse", "json", "{\"records\": [{\"Item\": \"Lamp\",}]}",
       "the input is not JSON: parse error at line 1, column 30"},
      {"JSON value of the wrong kind", "json", "[{\"Item\": \"Lamp\", \"Cost\": [5]}]",
       "row 1, column \"Cost\": is a list; a value is a text, a number or null"},
      {"JSON amount with three decimals", "json", "[{\"Cost\": 1.005}]",
       "row 1, column \"Cost\": \"1.005\" has more than two decimals"},
      {"JSON export of other subjects", "json", "{\"subjects\": [{\"title\": \"Books\"}]}",
       "the input holds no subject titled \"Everything & More\" (it holds \"Books\")"},
  };
  // The subject starts with records in it, so that a refused import which dropped or rewrote them
  // would be noticed.
  SaveTable(FixtureRecords());
  const std::vector<uint8_t> before = ReadBytes(Fil());
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string input = File(std::string("input.") + c.format);
    WriteText(input, c.input);
    // Exit code 1 means that the input was read and refused; wrong calls and unreadable files end
    // with 2.
    EXPECT_EQ(Run({"import", Fil(), "--subject", "11", input}), 1);
    EXPECT_NE(err_.str().find("thbtool import: " + c.message), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("nothing imported"), std::string::npos);
    EXPECT_EQ(out_.str(), "");
    // Compared after every case, as all of them share one table file: a write is then blamed on
    // the case that made it.
    EXPECT_EQ(ReadBytes(Fil()), before);
  }
}

TEST_F(ExportImportTest, EveryProblemOfTheInputIsReportedInRowOrderAndNoRowIsWritten) {
  SaveTable({});
  const std::vector<uint8_t> before = ReadBytes(Fil());
  // Row 2 is good and still must not be stored, since one bad row refuses the whole input. Row 3
  // is wrong twice. Row 5 has its date with the year first, which is understood, so it fails for
  // the day and not for its form.
  WriteText(File("in.csv"),
            "Cost,Acquired,Item\n"
            "5,12/31/88,Good\n"
            "x,02/30/88,Bad twice\n"
            "5\n"
            "7,1988-04-31,Bad once\n");
  EXPECT_EQ(Run({"import", Fil(), "--subject", "11", File("in.csv")}), 1);
  // Compares the whole output, so an extra message would fail as well. Within row 3 the date comes
  // before the cost although the file has the cost first: problems follow the order of the
  // subject's fields. Row 4 gets one message for its width and none for its values. The last line
  // counts problems, not rows: 2 + 1 + 1 = 4.
  EXPECT_EQ(err_.str(),
            "thbtool import: row 3, column \"Acquired\": \"02/30/88\" is not a date: there is no "
            "day 30 in February\n"
            "thbtool import: row 3, column \"Cost\": \"x\" is not an amount\n"
            "thbtool import: row 4: has 1 value; the header names 3 columns\n"
            "thbtool import: row 5, column \"Acquired\": \"1988-04-31\" is not a date: there is no "
            "day 31 in April\n"
            "thbtool import: nothing imported: 4 problems in " +
                File("in.csv") + "\n");
  EXPECT_EQ(ReadBytes(Fil()), before);
}

TEST_F(ExportImportTest, ByteOrderMarkAndCrLfLineEndsReadAsThePlainFileDoes) {
  SaveTable({});
  // The input also uses forms that the export never writes: a thousands comma, a dollar sign, a
  // menu entry in small letters and a menu letter alone.
  const std::string plain = "Item,Cost,Type\nLamp,\"1,234.50\",stock\nVase,$5,b\n";
  std::string dos = "\xEF\xBB\xBF";
  // Made from the plain text, so the two inputs differ in nothing but the mark in front and the
  // line ends.
  for (char c : plain) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::vector<std::vector<Record>> results;
  for (const std::string& input : {plain, dos}) {
    // Imports append, so the subject is emptied before each input; otherwise the second result
    // would hold four records.
    SaveTable({});
    WriteText(File("in.csv"), input);
    ASSERT_EQ(Run({"import", Fil(), "--subject", "11", File("in.csv")}), 0) << err_.str();
    results.push_back(StoredRecords());
  }
  ASSERT_EQ(results[0].size(), 2u);
  EXPECT_EQ(results[0], results[1]);
  // 1,234.50 is stored as 123450 cents without a point, behind four blanks that fill the ten
  // characters.
  EXPECT_EQ(results[0][0].FieldText(37, 10), "    123450");
  EXPECT_EQ(results[0][0].FieldText(57, 1), "\x06");  // the sixth entry, "Stock"
  EXPECT_EQ(results[0][1].FieldText(57, 1), "\x02");  // letter B
}

TEST_F(ExportImportTest, ColumnsComeInAnyOrderMissingOnesStayBlankComputedOnesArePassedOver) {
  SaveTable({});
  // Headers are matched without regard to case, blanks around them or a colon at the end, so "
  // insured: " finds "Insured:". The 999 and the 5 belong to a formula and a total, which are
  // worked out and never stored.
  WriteText(File("in.csv"),
            "worth (computed),Total Cost, insured: ,Acquired,item\n"
            "999,5,\"$1,000\",1/5/88,Desk\n");
  ASSERT_EQ(Run({"import", Fil(), "--subject", "11", File("in.csv")}), 0) << err_.str();
  const std::vector<Record> records = StoredRecords();
  ASSERT_EQ(records.size(), 1u);
  // The offsets count from 0, so 20 is position 21 and 60 is position 61. The date 1/5/88 is
  // filled up to 010588, and $1,000 without decimals becomes 100000 cents, set right in eight
  // characters. All the rest must still be blank.
  std::string expected(254, ' ');
  expected.replace(0, 4, "Desk");
  expected.replace(20, 6, "010588");
  expected.replace(60, 8, "  100000");
  EXPECT_EQ(records[0].text.view(), expected);
}

TEST_F(ExportImportTest, DryRunReadsAndChecksEverythingAndWritesNothing) {
  SaveTable(FixtureRecords());
  const std::vector<uint8_t> before = ReadBytes(Fil());
  EXPECT_EQ(Run({"import", Fil(), "--subject", "11", "--dry-run", "-"}, "Item\nDesk\nChair\n"), 0);
  EXPECT_EQ(out_.str(),
            "2 records would be added to subject 11 \"Everything & More\", 0 skipped, 0 replaced; "
            "nothing written (--dry-run)\n");
  EXPECT_EQ(ReadBytes(Fil()), before);
  EXPECT_EQ(Run({"import", Fil(), "--subject", "11", "--dry-run", "-"}, "Item\nDesk\nCount\n,x"),
            1);
  EXPECT_EQ(ReadBytes(Fil()), before);
}

TEST_F(ExportImportTest, OneRecordIsCountedInTheSingular) {
  SaveTable(FixtureRecords());
  EXPECT_EQ(Run({"import", Fil(), "--subject", "11", "--dry-run", "-"}, "Item\nDesk\n"), 0);
  EXPECT_EQ(out_.str(),
            "1 record would be added to subject 11 \"Everything & More\", 0 skipped, 0 replaced; "
            "nothing written (--dry-run)\n");
  EmptySubject();
  EXPECT_EQ(Run({"import", Fil(), "--subject", "11", "-"}, "Item\nDesk\n"), 0);
  EXPECT_EQ(out_.str(), "added 1 record to subject 11 \"Everything & More\" in " + Fil() + "\n");
  const std::string dir = File("csv");
  ASSERT_EQ(Run({"export", Fil(), "--all", "--out", dir}), 0) << err_.str();
  EXPECT_NE(out_.str().find("11_Everything_More.csv (1 record)"), std::string::npos);
  EXPECT_NE(out_.str().find("00_Insurance_Policies.csv (0 records)"), std::string::npos);
}

// Import against the records there: a row equal to one is named and skipped (or added again
// with --allow-duplicates); --replace makes the subject exactly the input's rows. Every refusal
// leaves the table file as it was, byte for byte.
TEST_F(ExportImportTest, ReplaceAndDuplicatesAsTheInputAndTheRecordsThereHaveThem) {
  SaveTable(FixtureRecords());
  ASSERT_EQ(Run({"export", Fil(), "--subject", "11"}), 0);
  const std::string exported = out_.str();
  std::string edited = exported;  // the sofa's count changed, as in a spreadsheet
  const size_t sofa = edited.find("Sofa,");
  ASSERT_NE(sofa, std::string::npos) << exported;
  const size_t count = edited.find(",7,", sofa);
  ASSERT_NE(count, std::string::npos) << exported;
  edited.replace(count, 3, ",8,");
  const std::string header = exported.substr(0, exported.find('\n') + 1);
  struct Case {
    std::string name;
    CommandArgs options;
    std::string input;
    int code;
    size_t records;   // the subject's records after
    std::string out;  // a part of the standard output
    std::string err;  // a part of the standard error, or "" for none at all
    bool unchanged;   // the table file byte for byte as before
  };
  const std::vector<Case> cases = {
      {"the same rows again are skipped",
       {},
       exported,
       0,
       3,
       "no new records in -",
       "row 2 is the same as record 1 of Everything & More; skipped",
       true},
      {"a new row is added, the same ones skipped",
       {},
       edited,
       0,
       4,
       "added 1 record",
       "row 3 is the same as record 2 of Everything & More; skipped",
       false},
      {"the dry run counts them",
       {"--dry-run"},
       edited,
       0,
       3,
       "1 record would be added to subject 11 \"Everything & More\", 2 skipped, 0 replaced",
       "row 2 is the same as record 1",
       true},
      {"--allow-duplicates adds them again",
       {"--allow-duplicates"},
       exported,
       0,
       6,
       "added 3 records",
       "added again (--allow-duplicates)",
       false},
      {"--replace leaves the edited records",
       {"--replace"},
       edited,
       0,
       3,
       "by the 3 records of -: 1 added, 2 kept, 1 replaced",
       "",
       false},
      {"--replace --dry-run counts and writes nothing",
       {"--replace", "--dry-run"},
       edited,
       0,
       3,
       "would hold the 3 records of the standard input in place of its 3: 1 added, 2 kept, 1 "
       "replaced",
       "",
       true},
      {"--replace by the same rows changes nothing",
       {"--replace"},
       exported,
       0,
       3,
       "already holds exactly the records",
       "",
       true},
      {"--replace by a header alone empties the subject",
       {"--replace"},
       header,
       0,
       0,
       "0 added, 0 kept, 3 replaced",
       "",
       false},
      {"--replace with a row that does not read writes nothing",
       {"--replace"},
       edited + "Lamp,13/45/88,,,,,,,,\n",
       1,
       3,
       "",
       "nothing imported",
       true},
      {"--replace and --allow-duplicates exclude each other",
       {"--replace", "--allow-duplicates"},
       edited,
       2,
       3,
       "",
       "--replace keeps every row",
       true},
  };
  for (const Case& c : cases) {
    SaveTable(FixtureRecords());
    const std::vector<uint8_t> before = ReadBytes(Fil());
    CommandArgs args = {"import", Fil(), "--subject", "11"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("-");
    EXPECT_EQ(Run(args, c.input), c.code) << c.name << "\n" << err_.str();
    EXPECT_NE(out_.str().find(c.out), std::string::npos) << c.name << "\n" << out_.str();
    if (c.err.empty()) {
      EXPECT_EQ(err_.str(), "") << c.name;
    } else {
      EXPECT_NE(err_.str().find(c.err), std::string::npos) << c.name << "\n" << err_.str();
    }
    EXPECT_EQ(ReadBytes(Fil()) == before, c.unchanged) << c.name;
    EXPECT_EQ(StoredRecords().size(), c.records) << c.name;
  }
  // After --replace, an export is exactly the edited file.
  SaveTable(FixtureRecords());
  ASSERT_EQ(Run({"import", Fil(), "--subject", "11", "--replace", "-"}, edited), 0);
  ASSERT_EQ(Run({"export", Fil(), "--subject", "11"}), 0);
  EXPECT_EQ(out_.str(), edited);
}

TEST_F(ExportImportTest, ImportTakesTheStandardInputAndAppendsBehindTheRecordsThere) {
  SaveTable(FixtureRecords());
  // The standard input has no file name to go by, so the format is given. A JSON amount may be a
  // number or a text: 12.5 becomes 1250 cents, and "1,000" loses its comma.
  ASSERT_EQ(Run({"import", Fil(), "--subject", "11", "--format", "json", "-"},
                "[{\"Item\": \"Zebra rug\", \"Cost\": 12.5, \"Count\": \"1,000\"}]"),
            0)
      << err_.str();
  const std::vector<Record> records = StoredRecords();
  // Three records were there, so the new one must be the fourth, at index 3. ASSERT keeps the next
  // lines from reading past the end of a shorter list.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[3].FieldText(1, 9), "Zebra rug");
  EXPECT_EQ(records[3].FieldText(31, 6), "  1000");
  EXPECT_EQ(records[3].FieldText(37, 10), "      1250");
}

TEST_F(ExportImportTest, ImportWaitsForNoOneButRefusesWhileAnotherProgramHoldsTheTable) {
  SaveTable(FixtureRecords());
  const std::vector<uint8_t> before = ReadBytes(Fil());
  WriteText(File("in.csv"), "Item\nDesk\n");
  {
    // The lock lasts as long as this pointer, that is, to the end of the block.
    std::unique_ptr<TableLock> held;  // as thb holds it while it runs
    ASSERT_TRUE(LockTableForWriting(fs_, dir_.path(), &held).ok());
    EXPECT_EQ(Run({"import", Fil(), "--subject", "11", File("in.csv")}), 1);
    EXPECT_NE(err_.str().find("THBTABLE.FIL is in use by another program"), std::string::npos)
        << err_.str();
    EXPECT_EQ(ReadBytes(Fil()), before);
    // An input that cannot be read is told as that, not as the table in use.
    EXPECT_EQ(Run({"import", Fil(), "--subject", "11", File("missing.csv")}), 2);
    EXPECT_NE(err_.str().find("cannot read " + File("missing.csv")), std::string::npos)
        << err_.str();
    EXPECT_EQ(err_.str().find("in use"), std::string::npos) << err_.str();
    // A dry run only reads, and export never waits for a writer.
    EXPECT_EQ(Run({"import", Fil(), "--subject", "11", "--dry-run", File("in.csv")}), 0);
    EXPECT_EQ(Run({"export", Fil(), "--subject", "11"}), 0);
  }
  // The same call as the first one in the block now succeeds, because the lock went with it: 3
  // records and 1 more.
  EXPECT_EQ(Run({"import", Fil(), "--subject", "11", File("in.csv")}), 0) << err_.str();
  EXPECT_EQ(StoredRecords().size(), 4u);
}

TEST_F(ExportImportTest, ExportReplacesItsOutputFileWhole) {
  SaveTable(FixtureRecords());
  const std::string out = File("out.csv");
  // The old text is there to be replaced: the new header has to stand at the very start of the
  // file afterwards.
  WriteText(out, "an older export, longer than the new one will be ... ... ... ... ... ... ...");
  ASSERT_EQ(Run({"export", Fil(), "--subject", "11", "--out", out}), 0) << err_.str();
  EXPECT_EQ(ReadText(out).rfind("Item,Acquired,", 0), 0u);
  // The export is first written to this hidden file beside the output, which must be gone after a
  // successful run.
  EXPECT_FALSE(testing::FileExists(File(".out.csv.thbtool-new")));
}

TEST_F(ExportImportTest, ExportOutputThatIsNoPlainFileIsKeptWhatItIs) {
  SaveTable(FixtureRecords());
  // A link stays a link; the file it stands for gets the export, with its own permissions.
  const std::string target = File("private.csv");
  WriteText(target, "old");
  // Narrower than the permissions a new file usually gets, so a target that was replaced by a
  // fresh file would show it.
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  // The link's target is relative and is resolved from the link's own directory, not from the one
  // the test runs in.
  ASSERT_EQ(::symlink("private.csv", File("link.csv").c_str()), 0);
  ASSERT_EQ(Run({"export", Fil(), "--subject", "11", "--out", File("link.csv")}), 0) << err_.str();
  struct stat st {};
  // lstat looks at the link itself, while stat below follows it to the file. The mask 07777 drops
  // the bits for the file type and leaves the permissions.
  ASSERT_EQ(::lstat(File("link.csv").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadText(target).rfind("Item,Acquired,", 0), 0u);

  // A FIFO or a directory of that name is refused and left as it was; a missing directory is
  // named as the user named it, never by the scratch file beside it.
  ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(File("dir").c_str(), 0700), 0);
  const struct {
    std::string out;
    std::string said;
  } refused[] = {
      {File("fifo"), "could not write " + File("fifo") + ": it is not a regular file"},
      {File("dir"), "could not write " + File("dir") + ": it is a directory"},
      {File("nowhere/x.csv"),
       "could not write " + File("nowhere/x.csv") + ": No such file or directory"},
  };
  // No one reads from the FIFO, so opening it for writing would block and the test would hang. The
  // tool therefore has to look at the kind of file before it opens it.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(Run({"export", Fil(), "--subject", "11", "--out", c.out}), 2);
    EXPECT_NE(err_.str().find(c.said), std::string::npos) << err_.str();
    EXPECT_EQ(err_.str().find("thbtool-new"), std::string::npos) << err_.str();
  }
  // The message alone would not show that a new file had been moved over the name, so the kind of
  // each is looked up again.
  ASSERT_EQ(::stat(File("fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::stat(File("dir").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// --- calls ---

TEST_F(ExportImportTest, HelpTellsTheOptionsFormsAndExitCodes) {
  for (const char* command : {"export", "import"}) {
    SCOPED_TRACE(command);
    ASSERT_EQ(Run({command, "--help"}), 0);
    // Help that was asked for goes to the standard output with exit code 0, and the usage line
    // must be its very first text.
    EXPECT_EQ(out_.str().rfind(std::string("usage: thbtool ") + command + " FILE", 0), 0u);
    EXPECT_NE(out_.str().find("--format csv|json"), std::string::npos);
    EXPECT_NE(out_.str().find("Exit 0"), std::string::npos);
  }
}

TEST_F(ExportImportTest, WrongCallsAndUnreadableFilesEndWithExitTwoAndLeaveTheTable) {
  SaveTable(FixtureRecords());
  const std::vector<uint8_t> before = ReadBytes(Fil());
  WriteText(File("in.csv"), "Item\nDesk\n");
  WriteText(File("other.fil"), "");
  const struct {
    CommandArgs args;
    std::string message;
  } cases[] = {
      {{"export"}, "name one table file"},
      {{"export", Fil()}, "name a subject by --subject N|TITLE, or --all"},
      {{"export", Fil(), "--subject", "1", "--all"}, "--subject and --all exclude each other"},
      {{"export", Fil(), "--subject", "Boats"}, "no subject \"Boats\" in use; the subjects are 0"},
      {{"export", Fil(), "--subject", "12"}, "no subject 12 in use"},
      {{"export", Fil(), "--all"}, "name a directory by --out"},
      {{"export", Fil(), "--all", "--out", File("in.csv")},
       File("in.csv") + " is not a directory; --all with CSV writes a file per subject"},
      {{"export", Fil(), "--format", "xls", "--subject", "1"}, "--format is csv, json or ics"},
      {{"export", Fil(), "--colour"}, "unknown option --colour"},
      {{"export", File("missing.fil"), "--subject", "1"}, "cannot read"},
      {{"export", Fil(), "--subject", "1", "--out", File("no/such/dir.csv")}, "could not write"},
      {{"import", Fil(), File("in.csv")}, "name the subject by --subject N|TITLE"},
      {{"import", Fil(), "--subject", "11"}, "name the table file and the input"},
      {{"import", Fil(), "--subject", "11", File("missing.csv")}, "cannot read"},
      {{"import", File("nowhere/THBTable.FIL"), "--subject", "11", File("in.csv")},
       "cannot read " + File("nowhere/THBTable.FIL") + ": there is no such file"},
      {{"import", File("other.fil"), "--subject", "11", File("in.csv")},
       "is not the table file of its directory"},
      {{"import", Fil(), "--subject", "11", "--subject", "1", File("in.csv")},
       "--subject is given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.message);
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_EQ(ReadBytes(Fil()), before);
  }
}

TEST_F(ExportImportTest, ImportRefusesATableThatASaveWouldNotGiveBackWhole) {
  SaveTable(FixtureRecords());
  std::vector<uint8_t> bytes = ReadBytes(Fil());
  bytes.push_back(7);  // a byte behind the end block: a save would drop it
  testing::WriteBytes(Fil(), bytes);
  WriteText(File("in.csv"), "Item\nDesk\n");
  // The code is 2 and not 1, because the table is at fault here and not the input.
  EXPECT_EQ(Run({"import", Fil(), "--subject", "11", File("in.csv")}), 2);
  EXPECT_NE(err_.str().find("holds 1 anomaly that saving it would not keep"), std::string::npos);
  // The comparison is with the bytes including the added one, so the refused import must not have
  // tidied the file either.
  EXPECT_EQ(ReadBytes(Fil()), bytes);
}

}  // namespace
}  // namespace thb
