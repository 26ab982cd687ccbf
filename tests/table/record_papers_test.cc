// A record's papers: names that never lead out of the folder, an index that reads back any
// byte, copies (never links) with the table's permissions, the size limit, every failing call
// of an add or a remove leaving the folder as it was, removed papers kept among the backups,
// extract never replacing a file, and the check's three kinds of anomaly.
#include "table/record_papers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/posix_file_system.h"
#include "table/paper_names.h"
#include "table/papers_check.h"
#include "table/papers_index.h"
#include "tests/table/table_test_util.h"

namespace thb {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

TEST(PaperNamesTest, StoredNamesStayInTheFolderAndShownNamesKeepTheUsersName) {
  struct Case {
    std::string path, shown, stored;
  };
  for (const Case& c : std::vector<Case>{
           {"/home/ann/Receipt TV.PDF", "Receipt TV.PDF", "P000007.pdf"},
           {"../../etc/passwd", "passwd", "P000007"},
           {"photo.jpeg", "photo.jpeg", "P000007.jpeg"},
           {"dir/..", "paper", "P000007"},
           {"trailing/", "paper", "P000007"},
           {"a\nb\x1b.png", "a_b_.png", "P000007.png"},
           {"x.p/ng", "ng", "P000007"},
           {"odd.ext-with-dash", "odd.ext-with-dash", "P000007"},
           {"long.abcdefghi", "long.abcdefghi", "P000007"},
       }) {
    const std::string shown = ShownPaperName(c.path);
    EXPECT_EQ(shown, c.shown) << c.path;
    const std::string stored = StoredPaperName(7, shown);
    EXPECT_EQ(stored, c.stored) << c.path;
    EXPECT_EQ(StoredPaperNumber(stored), 7) << stored;
  }
  for (const char* other : {"P000001.PDF", "../P000001", "P00001", "P000001x", "THBPapers.IDX"}) {
    EXPECT_FALSE(StoredPaperNumber(other)) << other;
  }
  EXPECT_EQ(PaperKind("Scan.JPG"), "JPEG picture");
  EXPECT_EQ(PaperKind("policy.pdf"), "PDF document");
  EXPECT_EQ(PaperKind("notes"), "file");
}

TEST(PapersIndexTest, ReadsBackAnyBytesAndRefusesWhatItNeverWrites) {
  PapersIndex index;
  index.entries = {{0, std::string("Acme  Ins\n\xff\x00z", 12), "P000001.pdf", 12, "a b.pdf"},
                   {17, "", "P000002", 0, "\xe2\x96\xaa"}};
  PapersIndex read;
  std::string error;
  ASSERT_TRUE(ParsePapersIndex(FormatPapersIndex(index), &read, &error)) << error;
  EXPECT_EQ(read.entries, index.entries);
  EXPECT_EQ(read.NextNumber(), 3);
  EXPECT_EQ(read.PapersOf(0, std::string("Acme  Ins\n\xff\x00z", 12)).size(), 1u);

  for (const char* bad : {"", "THB papers 2\n", "THB papers 1\n0 41 ../x 1 41\n",
                          "THB papers 1\n18 41 P000001 1 41\n", "THB papers 1\n0 4 P000001 1 41\n",
                          "THB papers 1\n0 41 P000001 1 -\n", "THB papers 1\n0 41 P000001 1\n"}) {
    EXPECT_FALSE(ParsePapersIndex(bad, &read, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// Every file under a directory with its bytes: what "as it was" means for the folder.
std::map<std::string, std::vector<uint8_t>> Contents(const std::string& dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  if (!std::filesystem::exists(dir)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().string()] = ReadBytes(entry.path().string());
  }
  return files;
}

class RecordPapersTest : public ::testing::Test {
 protected:
  RecordPapersTest() {
    WriteBytes(Table(), {'T', 'H', 'B'});
    ::chmod(Table().c_str(), 0640);
    WriteBytes(Source("photo.png"), std::vector<uint8_t>(5000, 0x89));
    WriteBytes(Source("receipt.pdf"), {'%', 'P', 'D', 'F'});
  }
  std::string Table() const { return dir_.File("THBTable.FIL"); }
  std::string Source(const std::string& name) const { return source_.File(name); }
  std::string Papers() const { return dir_.File("THBPapers"); }
  Status Add(const std::string& name, FileSystem* fs = nullptr) {
    PaperEntry added;
    return AddPaper(fs ? *fs : fs_, Table(), owner_, Source(name), kMostPaperBytes, &added);
  }
  PapersIndex Index() {
    PapersIndex index;
    EXPECT_TRUE(ReadPapersIndex(fs_, Papers(), &index).ok());
    return index;
  }

  testing::TempDir dir_;
  testing::TempDir source_;
  PosixFileSystem fs_;
  PaperOwner owner_{4, "Television     Lounge"};
};

TEST_F(RecordPapersTest, AddCopiesWithTheTablesPermissionsAndNeverLinks) {
  ASSERT_TRUE(Add("photo.png").ok());
  ASSERT_TRUE(Add("receipt.pdf").ok());
  const PapersIndex index = Index();
  ASSERT_EQ(index.entries.size(), 2u);
  EXPECT_EQ(index.entries[0].shown, "photo.png");
  EXPECT_EQ(index.entries[0].size, 5000u);
  EXPECT_EQ(index.entries[1].stored, "P000002.pdf");
  const std::string stored = Papers() + "/" + index.entries[0].stored;
  EXPECT_EQ(ReadBytes(stored), ReadBytes(Source("photo.png")));
  struct stat copy {
  }, original{};
  ASSERT_EQ(::stat(stored.c_str(), &copy), 0);
  ASSERT_EQ(::stat(Source("photo.png").c_str(), &original), 0);
  EXPECT_NE(copy.st_ino, original.st_ino) << "a copy, not a second name of the user's file";
  EXPECT_EQ(copy.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadBytes(Table()), (std::vector<uint8_t>{'T', 'H', 'B'})) << "the table untouched";
  EXPECT_FALSE(testing::FileExists(Papers() + "/THBPaper.TMP"));
}

TEST_F(RecordPapersTest, RefusesWhatIsNoFileOrTooLarge) {
  PaperEntry added;
  const Status large = AddPaper(fs_, Table(), owner_, Source("photo.png"), 4999, &added);
  EXPECT_EQ(large.code(), Status::Code::kInvalid);
  EXPECT_NE(large.message().find("a paper may have"), std::string::npos) << large.message();
  EXPECT_TRUE(AddPaper(fs_, Table(), owner_, Source("photo.png"), 5000, &added).ok());
  EXPECT_TRUE(
      AddPaper(fs_, Table(), owner_, source_.path(), kMostPaperBytes, &added).IsNotRegularFile());
  EXPECT_TRUE(Add("missing.png").IsNotFound());
  EXPECT_EQ(Index().entries.size(), 1u);
}

TEST_F(RecordPapersTest, EveryFailingCallOfAnAddLeavesTheFolderAsItWas) {
  ASSERT_TRUE(Add("receipt.pdf").ok());
  const auto before = Contents(dir_.path());
  for (const FileOp op :
       {FileOp::kCreate, FileOp::kWrite, FileOp::kSync, FileOp::kClose, FileOp::kRename}) {
    for (int nth = 1;; ++nth) {
      FaultyFileSystem faulty(fs_);
      faulty.FailAt(op, nth, Fault::kNoSpace);
      const Status status = Add("photo.png", &faulty);
      if (faulty.Calls(op) < nth) {  // the fault was never reached: the add went through
        EXPECT_TRUE(status.ok()) << status.ToString();
        break;
      }
      EXPECT_FALSE(status.ok()) << "op " << int(op) << " call " << nth;
      EXPECT_EQ(Contents(dir_.path()), before) << "op " << int(op) << " call " << nth;
    }
    // Undo the successful add for the next kind of fault.
    std::string kept;
    ASSERT_TRUE(RemovePaper(fs_, Table(), owner_, "photo.png", &kept).ok());
    std::filesystem::remove_all(dir_.File("THBBackups"));
    ASSERT_EQ(Contents(dir_.path()), before);
  }
}

TEST_F(RecordPapersTest, RemoveKeepsTheFileAmongTheBackupsAndFailsWhole) {
  ASSERT_TRUE(Add("photo.png").ok());
  ASSERT_TRUE(Add("receipt.pdf").ok());
  std::string kept;
  EXPECT_TRUE(RemovePaper(fs_, Table(), {4, "another"}, "photo.png", &kept).IsNotFound());

  const auto before = Contents(dir_.path());
  FaultyFileSystem faulty(fs_);
  faulty.FailAt(FileOp::kRename, 2, Fault::kNoSpace);  // the index's rename, after the move
  EXPECT_FALSE(RemovePaper(faulty, Table(), owner_, "photo.png", &kept).ok());
  EXPECT_EQ(Contents(dir_.path()), before) << "the paper is back where it was";
  EXPECT_EQ(Index().entries.size(), 2u);

  ASSERT_TRUE(RemovePaper(fs_, Table(), owner_, "photo.png", &kept).ok());
  EXPECT_EQ(kept, "papers/P000001.png_photo.png");
  EXPECT_EQ(ReadBytes(dir_.File("THBBackups/papers/P000001.png_photo.png")),
            ReadBytes(Source("photo.png")));
  ASSERT_EQ(Index().entries.size(), 1u);
  EXPECT_EQ(Index().entries[0].shown, "receipt.pdf");
  EXPECT_FALSE(testing::FileExists(Papers() + "/P000001.png"));
  // By its stored name as well.
  ASSERT_TRUE(RemovePaper(fs_, Table(), owner_, "P000002.pdf", &kept).ok());
  EXPECT_TRUE(Index().entries.empty());
}

TEST_F(RecordPapersTest, ExtractWritesTheShownNamesAndNeverReplaces) {
  ASSERT_TRUE(Add("photo.png").ok());
  ASSERT_TRUE(Add("receipt.pdf").ok());
  testing::TempDir out;
  std::vector<std::string> written;
  ASSERT_TRUE(ExtractPapers(fs_, Table(), owner_, out.path(), &written).ok());
  EXPECT_EQ(written, (std::vector<std::string>{out.File("photo.png"), out.File("receipt.pdf")}));
  EXPECT_EQ(ReadBytes(out.File("receipt.pdf")), ReadBytes(Source("receipt.pdf")));

  WriteBytes(out.File("photo.png"), {'m', 'i', 'n', 'e'});
  std::filesystem::remove(out.File("receipt.pdf"));
  const Status again = ExtractPapers(fs_, Table(), owner_, out.path(), &written);
  EXPECT_EQ(again.code(), Status::Code::kExists) << again.ToString();
  EXPECT_EQ(ReadBytes(out.File("photo.png")), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
}

TEST_F(RecordPapersTest, CheckFindsPapersWithoutARecordMissingFilesAndStrays) {
  ASSERT_TRUE(Add("photo.png").ok());
  ASSERT_TRUE(Add("receipt.pdf").ok());
  {
    PapersCheck check(fs_, Table());
    check.Visit(4, owner_.text);
    check.Visit(4, "someone else");
    EXPECT_TRUE(check.Anomalies(fs_).empty());
  }
  std::filesystem::remove(Papers() + "/P000002.pdf");
  WriteBytes(Papers() + "/stray.jpg", {1});
  PapersCheck check(fs_, Table());
  check.Visit(4, owner_.text + "changed");
  const std::vector<std::string> anomalies = check.Anomalies(fs_);
  ASSERT_EQ(anomalies.size(), 4u) << ::testing::PrintToString(anomalies);
  EXPECT_NE(anomalies[0].find("\"photo.png\" (THBPapers/P000001.png) of subject 4 belongs to no"),
            std::string::npos)
      << anomalies[0];
  EXPECT_NE(anomalies[2].find("its file is missing"), std::string::npos) << anomalies[2];
  EXPECT_NE(anomalies[3].find("THBPapers/stray.jpg is a file the papers index does not know"),
            std::string::npos)
      << anomalies[3];

  WriteBytes(Papers() + "/THBPapers.IDX", {'x'});
  PapersCheck damaged(fs_, Table());
  ASSERT_EQ(damaged.Anomalies(fs_).size(), 1u);
  EXPECT_NE(damaged.Anomalies(fs_)[0].find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace thb
