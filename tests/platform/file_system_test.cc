// The file-system seam: the POSIX implementation does what each call promises, the faulty
// one fails exactly the planned call, and a real full disk (a tiny tmpfs, where the test may
// mount one) is reported as no space.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/posix_file_system.h"
#include "tests/support/file_reading.h"
#include "tests/support/temp_dir.h"

namespace thb {
namespace {

// Creates, writes, syncs and closes, and returns the first failure. Close is called even after a
// failed write or sync, but its own status counts only when all before it went well, so a full
// disk is not hidden by a later result.
Status WriteFile(FileSystem& fs, const std::string& path, const std::string& text) {
  std::unique_ptr<WritableFile> file;
  Status status = fs.Create(path, &file);
  if (!status.ok()) return status;
  status = WriteAll(*file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (status.ok()) status = file->Sync();
  Status closed = file->Close();
  return status.ok() ? closed : status;
}

std::string ReadFile(FileSystem& fs, const std::string& path) {
  std::unique_ptr<ReadableFile> file;
  if (!fs.OpenForReading(path, &file).ok()) return "<missing>";
  std::string text(1 << 16, '\0');
  size_t read = 0;
  EXPECT_TRUE(ReadToEnd(*file, reinterpret_cast<uint8_t*>(text.data()), text.size(), &read).ok());
  text.resize(read);
  return text;
}

class PosixFileSystemTest : public ::testing::Test {
 protected:
  TempDir dir_{"fs"};
  PosixFileSystem fs_;
};

TEST_F(PosixFileSystemTest, CreateMakesANewFileAndNeverReplacesOne) {
  const std::string path = dir_.File("a");
  ASSERT_TRUE(WriteFile(fs_, path, "first").ok());
  EXPECT_EQ(WriteFile(fs_, path, "second").code(), Status::Code::kExists);
  EXPECT_EQ(ReadFile(fs_, path), "first");
  EXPECT_TRUE(fs_.Exists(path));
  // Nor through a link, dangling or not.
  ASSERT_EQ(::symlink(dir_.File("nowhere").c_str(), dir_.File("link").c_str()), 0);
  // The link points at a name that does not exist. Create must refuse the link itself, and the
  // check after it shows that no file was made at the far end.
  EXPECT_EQ(WriteFile(fs_, dir_.File("link"), "x").code(), Status::Code::kExists);
  EXPECT_FALSE(fs_.Exists(dir_.File("nowhere")));
}

TEST_F(PosixFileSystemTest, ANewFileTakesThePermissionsItIsToldBeforeItsFirstByte) {
  FileInfo like;
  like.mode = 0640;
  // The process's own group is used because an ordinary user may give a file only to a group they
  // belong to.
  like.group = static_cast<uint32_t>(::getegid());
  std::unique_ptr<WritableFile> file;
  ASSERT_TRUE(fs_.CreateNew(dir_.File("p"), &like, &file).ok());
  // The file is still open and nothing has been written, so the size of 0 below shows that mode
  // and group were already in place while it was empty.
  FileInfo info;
  ASSERT_TRUE(fs_.Inspect(dir_.File("p"), &info).ok());
  EXPECT_EQ(info.mode, 0640u);
  EXPECT_EQ(info.group, like.group);
  EXPECT_EQ(info.size, 0u);
}

// The chain mixes both kinds of link: two holds an absolute path to one, and one holds the bare
// name end, which counts from the link's own directory. A path that is no link resolves to itself,
// and a link to itself must fail rather than be followed for ever.
TEST_F(PosixFileSystemTest, LinksAreResolvedThroughTheirChain) {
  ASSERT_TRUE(WriteFile(fs_, dir_.File("end"), "x").ok());
  ASSERT_EQ(::symlink("end", dir_.File("one").c_str()), 0);
  ASSERT_EQ(::symlink(dir_.File("one").c_str(), dir_.File("two").c_str()), 0);
  std::string target;
  ASSERT_TRUE(fs_.ResolveLinks(dir_.File("two"), &target).ok());
  EXPECT_EQ(target, dir_.File("end"));
  ASSERT_TRUE(fs_.ResolveLinks(dir_.File("end"), &target).ok());
  EXPECT_EQ(target, dir_.File("end"));
  ASSERT_EQ(::symlink("loop", dir_.File("loop").c_str()), 0);
  EXPECT_FALSE(fs_.ResolveLinks(dir_.File("loop"), &target).ok());
}

// Where a path really leads, through links in any directory on the way; names that do not exist
// yet follow what does, as given.
TEST_F(PosixFileSystemTest, RealPathResolvesEveryLinkOnTheWay) {
  const std::string base = std::filesystem::canonical(dir_.path()).string();
  std::filesystem::create_directories(base + "/real/sub");
  std::filesystem::create_directory_symlink(base + "/real", base + "/link");
  const struct {
    std::string path;
    std::string real;
  } cases[] = {
      {base + "/link", base + "/real"},
      {base + "/link/sub", base + "/real/sub"},
      {base + "/link/new/deeper", base + "/real/new/deeper"},
      {base + "/link/", base + "/real"},
      {"/", "/"},
  };
  for (const auto& c : cases) {
    std::string real;
    ASSERT_TRUE(fs_.RealPath(c.path, &real).ok()) << c.path;
    EXPECT_EQ(real, c.real) << c.path;
  }
}

TEST_F(PosixFileSystemTest, OneLockHolderAtATimeWhoseIdTheOthersRead) {
  std::unique_ptr<FileLock> first;
  // Starts at a value no process has, so the later comparison with getpid proves that the refused
  // call filled it in.
  long holder = -1;
  ASSERT_TRUE(fs_.LockExclusive(dir_.File("lock"), &first, &holder).ok());
  ASSERT_NE(first, nullptr);
  std::unique_ptr<FileLock> second;
  // The second request comes from the same process and is still refused, so the lock also keeps
  // two holders within one program apart.
  EXPECT_TRUE(fs_.LockExclusive(dir_.File("lock"), &second, &holder).IsBusy());
  EXPECT_EQ(holder, ::getpid());
  // Letting go removes the file: nothing is left behind, and the next one makes it anew.
  first.reset();
  EXPECT_FALSE(fs_.Exists(dir_.File("lock")));
  EXPECT_TRUE(fs_.LockExclusive(dir_.File("lock"), &second, &holder).ok());
  // The lock must be let go first: while its file exists, the WriteFile below would be refused
  // with kExists.
  second.reset();
  // A lock file left by a program that was killed keeps nobody out.
  ASSERT_TRUE(WriteFile(fs_, dir_.File("lock"), "4711\n").ok());
  // Succeeds although the file is there with an id in it, so a lock is judged by a living holder
  // and not by the file's presence.
  EXPECT_TRUE(fs_.LockExclusive(dir_.File("lock"), &second, &holder).ok());
}

TEST_F(PosixFileSystemTest, RenameReplacesTheTarget) {
  ASSERT_TRUE(WriteFile(fs_, dir_.File("new"), "new").ok());
  ASSERT_TRUE(WriteFile(fs_, dir_.File("old"), "old").ok());
  ASSERT_TRUE(fs_.Rename(dir_.File("new"), dir_.File("old")).ok());
  EXPECT_EQ(ReadFile(fs_, dir_.File("old")), "new");
  EXPECT_FALSE(fs_.Exists(dir_.File("new")));
  EXPECT_TRUE(fs_.SyncDirectory(dir_.path()).ok());
}

// A big file is handed to the disk in steps while it is written: what was written, before
// and after a sync midway, reads back whole and in order, and a file let go of unclosed while
// steps are under way is closed with them.
TEST_F(PosixFileSystemTest, ABigFileWrittenOnAfterASyncReadsBackWhole) {
  constexpr size_t kPiece = size_t{1} << 20;
  constexpr size_t kPieces = 40;  // several steps of the disk's before and after the sync
  std::vector<uint8_t> expected;
  std::unique_ptr<WritableFile> file;
  ASSERT_TRUE(fs_.Create(dir_.File("big"), &file).ok());
  for (size_t i = 0; i < kPieces; ++i) {
    std::vector<uint8_t> piece(kPiece);
    for (size_t b = 0; b < kPiece; b += 512) piece[b] = static_cast<uint8_t>(i * 31 + b / 512);
    ASSERT_TRUE(WriteAll(*file, piece.data(), piece.size()).ok());
    expected.insert(expected.end(), piece.begin(), piece.end());
    if (i == kPieces / 2) {
      ASSERT_TRUE(file->Sync().ok());
    }
  }
  ASSERT_TRUE(file->Sync().ok());
  ASSERT_TRUE(file->Close().ok());
  std::unique_ptr<ReadableFile> reader;
  ASSERT_TRUE(fs_.OpenForReading(dir_.File("big"), &reader).ok());
  std::vector<uint8_t> read_back(expected.size() + 1);
  size_t read = 0;
  ASSERT_TRUE(ReadToEnd(*reader, read_back.data(), read_back.size(), &read).ok());
  read_back.resize(read);
  EXPECT_TRUE(read_back == expected);

  std::unique_ptr<WritableFile> dropped;
  ASSERT_TRUE(fs_.Create(dir_.File("dropped"), &dropped).ok());
  for (size_t i = 0; i < kPieces / 2; ++i) {
    ASSERT_TRUE(WriteAll(*dropped, expected.data() + i * kPiece, kPiece).ok());
  }
  dropped.reset();
  EXPECT_EQ(std::filesystem::file_size(dir_.File("dropped")), kPieces / 2 * kPiece);
}

TEST_F(PosixFileSystemTest, LinkOrCopyGivesASecondNameAndRefusesAnExistingOne) {
  ASSERT_TRUE(WriteFile(fs_, dir_.File("fil"), "table").ok());
  ASSERT_TRUE(fs_.LinkOrCopy(dir_.File("fil"), dir_.File("bak")).ok());
  EXPECT_EQ(ReadFile(fs_, dir_.File("bak")), "table");
  // Replacing the first name leaves the second one with the old contents.
  ASSERT_TRUE(WriteFile(fs_, dir_.File("tmp"), "newer").ok());
  // Rename moves only the name fil to the new contents. The name bak keeps the old ones, whether
  // it was made as a hard link or as a copy.
  ASSERT_TRUE(fs_.Rename(dir_.File("tmp"), dir_.File("fil")).ok());
  EXPECT_EQ(ReadFile(fs_, dir_.File("bak")), "table");
  EXPECT_EQ(fs_.LinkOrCopy(dir_.File("fil"), dir_.File("bak")).code(), Status::Code::kExists);
}

TEST_F(PosixFileSystemTest, MissingThingsAreNotFound) {
  std::unique_ptr<ReadableFile> file;
  EXPECT_TRUE(fs_.OpenForReading(dir_.File("none"), &file).IsNotFound());
  EXPECT_TRUE(fs_.OpenForReading(dir_.path(), &file).IsNotRegularFile());  // a directory
  EXPECT_TRUE(fs_.Remove(dir_.File("none")).IsNotFound());
  EXPECT_TRUE(fs_.Rename(dir_.File("none"), dir_.File("x")).IsNotFound());
  std::vector<std::string> names;
  EXPECT_TRUE(fs_.ListDirectory(dir_.File("none"), &names).IsNotFound());
}

TEST_F(PosixFileSystemTest, DirectoriesAreListedAndMade) {
  ASSERT_TRUE(fs_.MakeDirectory(dir_.File("sub")).ok());
  ASSERT_TRUE(WriteFile(fs_, dir_.File("THBTABLE.FIL"), "x").ok());
  std::vector<std::string> names;
  ASSERT_TRUE(fs_.ListDirectory(dir_.path(), &names).ok());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"THBTABLE.FIL", "sub"}));

  std::string current;
  ASSERT_TRUE(fs_.CurrentDirectory(&current).ok());
  EXPECT_EQ(std::filesystem::path(current), std::filesystem::current_path());
  EXPECT_EQ(fs_.MakeDirectory(dir_.File("sub")).code(), Status::Code::kExists);
}

TEST_F(PosixFileSystemTest, InspectTellsKindModeAndIdentity) {
  ASSERT_TRUE(WriteFile(fs_, dir_.File("prog"), "x").ok());
  ASSERT_TRUE(fs_.SetMode(dir_.File("prog"), 0750).ok());
  ASSERT_EQ(::symlink(dir_.File("prog").c_str(), dir_.File("link").c_str()), 0);

  FileInfo prog, link, dir;
  ASSERT_TRUE(fs_.Inspect(dir_.File("prog"), &prog).ok());
  EXPECT_EQ(prog.kind, FileInfo::Kind::kRegular);
  EXPECT_EQ(prog.mode, 0750u);
  // Mode 0750 has execute bits, yet a regular file is not enterable; that is kept for directories.
  EXPECT_FALSE(prog.enterable);
  ASSERT_TRUE(fs_.Inspect(dir_.File("link"), &link).ok());
  // Inspect follows the link, so both names give the identity of the same file.
  EXPECT_TRUE(link.same_file(prog));
  ASSERT_TRUE(fs_.Inspect(dir_.path(), &dir).ok());
  EXPECT_EQ(dir.kind, FileInfo::Kind::kDirectory);
  EXPECT_TRUE(dir.enterable);
  EXPECT_FALSE(dir.same_file(prog));
  EXPECT_TRUE(fs_.Inspect(dir_.File("missing"), &dir).IsNotFound());
  EXPECT_FALSE(fs_.SetMode(dir_.File("missing"), 0755).ok());
}

// The faulty file system wraps fs_, which as a base class member is built before it and destroyed
// after it. Tests plan failures on faulty_ and look at the outcome through fs_, so the checks
// neither use up a planned fault nor add to the call counts.
class FaultyFileSystemTest : public PosixFileSystemTest {
 protected:
  FaultyFileSystem faulty_{fs_};
};

TEST_F(FaultyFileSystemTest, OnlyTheNthCallFails) {
  faulty_.FailAt(FileOp::kCreate, 2, Fault::kNoSpace);
  EXPECT_TRUE(WriteFile(faulty_, dir_.File("1"), "x").ok());
  EXPECT_TRUE(WriteFile(faulty_, dir_.File("2"), "x").IsNoSpace());
  EXPECT_FALSE(fs_.Exists(dir_.File("2")));
  EXPECT_TRUE(WriteFile(faulty_, dir_.File("3"), "x").ok());
  // The failed call is counted too: three creates were asked for and two files were made.
  EXPECT_EQ(faulty_.Calls(FileOp::kCreate), 3);
}

// Ten bytes are offered and five taken, with an ok status, as a real write may do when space runs
// out. The next write then fails although only the first was planned, so the file ends with 01234.
TEST_F(FaultyFileSystemTest, ShortWriteWritesHalfThenTheDiskIsFull) {
  std::unique_ptr<WritableFile> file;
  ASSERT_TRUE(faulty_.Create(dir_.File("f"), &file).ok());
  faulty_.FailAt(FileOp::kWrite, 1, Fault::kShortWrite);
  const std::string text = "0123456789";
  size_t written = 0;
  ASSERT_TRUE(file->Write(reinterpret_cast<const uint8_t*>(text.data()), 10, &written).ok());
  EXPECT_EQ(written, 5u);
  EXPECT_TRUE(file->Write(reinterpret_cast<const uint8_t*>(text.data()), 5, &written).IsNoSpace());
  ASSERT_TRUE(file->Close().ok());
  EXPECT_EQ(ReadFile(fs_, dir_.File("f")), "01234");
}

// Here only the first write is cut short. WriteAll must offer the remaining five bytes again,
// which makes two writes in all.
TEST_F(FaultyFileSystemTest, WriteAllGoesOnAfterAShortWrite) {
  std::unique_ptr<WritableFile> file;
  ASSERT_TRUE(faulty_.Create(dir_.File("f"), &file).ok());
  faulty_.FailAt(FileOp::kWrite, 1, Fault::kShortWriteOnce);
  const std::string text = "0123456789";
  ASSERT_TRUE(WriteAll(*file, reinterpret_cast<const uint8_t*>(text.data()), text.size()).ok());
  ASSERT_TRUE(file->Close().ok());
  EXPECT_EQ(ReadFile(fs_, dir_.File("f")), text);
  EXPECT_EQ(faulty_.Calls(FileOp::kWrite), 2);
}

// Calls are counted for each operation separately, so the plans below can all name call 1 without
// disturbing one another.
TEST_F(FaultyFileSystemTest, EachOperationCanBeMadeToFail) {
  ASSERT_TRUE(WriteFile(fs_, dir_.File("a"), "a").ok());
  faulty_.FailAt(FileOp::kRename, 1);
  faulty_.FailAt(FileOp::kRemove, 1);
  faulty_.FailAt(FileOp::kLink, 1);
  faulty_.FailAt(FileOp::kSyncDirectory, 1);
  faulty_.FailAt(FileOp::kOpen, 1);
  faulty_.FailAt(FileOp::kSync, 1);
  faulty_.FailAt(FileOp::kMakeDirectory, 1);
  std::unique_ptr<ReadableFile> reader;
  EXPECT_FALSE(faulty_.Rename(dir_.File("a"), dir_.File("b")).ok());
  EXPECT_FALSE(faulty_.Remove(dir_.File("a")).ok());
  EXPECT_FALSE(faulty_.LinkOrCopy(dir_.File("a"), dir_.File("c")).ok());
  EXPECT_FALSE(faulty_.SyncDirectory(dir_.path()).ok());
  EXPECT_FALSE(faulty_.OpenForReading(dir_.File("a"), &reader).ok());
  // Create and write have no plan and go through, so d does exist afterwards and is left out of
  // the checks below.
  EXPECT_FALSE(WriteFile(faulty_, dir_.File("d"), "d").ok());  // its sync fails
  EXPECT_FALSE(faulty_.MakeDirectory(dir_.File("e")).ok());
  // Nothing was done by the failed calls.
  EXPECT_EQ(ReadFile(fs_, dir_.File("a")), "a");
  EXPECT_FALSE(fs_.Exists(dir_.File("b")));
  EXPECT_FALSE(fs_.Exists(dir_.File("c")));
  EXPECT_FALSE(fs_.Exists(dir_.File("e")));
}

// A real full disk: a 64 KiB tmpfs. Needs root and a kernel that lets the test mount.
TEST(RealDiskTest, FullTmpfsIsReportedAsNoSpace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a tmpfs";
  TempDir dir("fs");
  if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  PosixFileSystem fs;
  Status status = WriteFile(fs, dir.File("big"), std::string(256 * 1024, 'x'));
  EXPECT_TRUE(status.IsNoSpace()) << status.ToString();
  ::umount(dir.path().c_str());
}

}  // namespace
}  // namespace thb
