// thbinst's table file from start to end: create and update, the write at the end through
// THBTable.NEW with the previous file as THBTable.BAK, and the question that keeps records from
// being lost.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "installer/save_trouble_window.h"
#include "installer/status_lines.h"
#include "installer/table_actions.h"
#include "installer/thbinst_program.h"
#include "table/default_table.h"
#include "table/table_file_format.h"
#include "tests/e2e/thbinst_harness.h"

namespace thb {
namespace {

class ThbinstFilesTest : public ThbinstHarness {};

TEST_F(ThbinstFilesTest, CreateAndQuitWritesTheDefaultTable) {
  // With no table file "Update existing file" cannot be chosen: U does nothing, Enter takes
  // "Create new file", where the Files menu opens.
  const ThbinstOutcome out = Run({"Alt-F", "U", "Enter", "Alt-X"});
  ASSERT_EQ(out.end, ThbinstEnd::kFinished);
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_EQ(WorkBytes(), DefaultTableBytes());
  EXPECT_EQ(WorkBytes().size(), kEmptyTableFileSize);
  EXPECT_FALSE(WorkHas("THBTable.BAK"));
  EXPECT_FALSE(WorkHas("THBTable.NEW"));
  EXPECT_TRUE(ScreenHas(kInstallerClosingLine));
}

TEST_F(ThbinstFilesTest, CreateNewFileSaysWhatItMade) {
  ASSERT_EQ(Run({"Alt-F", "Enter"}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_TRUE(ScreenHas("New THBTABLE.FIL made: the default subjects, no records")) << Text();
  // After an update the loaded table goes on, records and all, and the message says so.
  WriteTable(DefaultTable(), 3);
  ASSERT_EQ(Run({"Alt-F", "U", "Alt-F", "C"}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_TRUE(ScreenHas("THBTABLE.FIL as loaded goes on, with its records")) << Text();
}

TEST_F(ThbinstFilesTest, AltXFromEveryWorkWindowEndsTheRunWithTheFileWritten) {
  const std::vector<std::vector<ScriptEntry>> roads = {
      {"Alt-X"},                            // the instructions
      {"Esc", "Alt-X"},                     // the banner
      {"Alt-2", "Alt-X"},                   // the floppy drive
      {"Alt-3", "Alt-X"},                   // the hard drive
      {"Alt-3", "Down", "Enter", "Alt-X"},  // inside a field of the hard drive
      {"Alt-P", "C", "Alt-X"},              // the printer form
      {"Alt-C", "A", "Alt-X"},              // the choice-menu form
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(::testing::Message() << "road " << (&road - roads.data()));
    std::filesystem::remove(Work() / "THBTable.FIL");
    const ThbinstOutcome out = Run(road);
    EXPECT_EQ(out.end, ThbinstEnd::kFinished) << road.size();
    // The printer form, left as it was shown, changes no code.
    EXPECT_EQ(WorkBytes(), DefaultTableBytes()) << road.size();
  }
}

TEST_F(ThbinstFilesTest, UpdateWithNoFileShowsTheErrorAndOffersCreate) {
  // Present at start, so "Update existing file" can be chosen, and gone by then.
  WriteTable(DefaultTable(), 0);
  std::vector<std::string> rows;
  OnPresent([&](const PcScreen& screen) {
    std::filesystem::remove(Work() / "THBTable.FIL");
    const std::string row = ScreenReader(screen).Cells(25, 1, 80);
    if (rows.empty() || rows.back() != row) rows.push_back(row);
  });
  const ThbinstOutcome out = Run({"Alt-F", "U", "x", "Esc", "Enter", "Alt-X"});
  EXPECT_EQ(out.end, ThbinstEnd::kFinished);
  auto shown = [&](std::string_view text) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& row) { return row.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(shown(" Reading Files ...")) << ::testing::PrintToString(rows);
  EXPECT_TRUE(shown("THBTABLE.FIL file not found......Esc acknowledge"))
      << ::testing::PrintToString(rows);
  // The Files menu opened again on "Create new file": Enter took it; a new default file.
  EXPECT_EQ(WorkBytes(), DefaultTableBytes());
  EXPECT_TRUE(session().table.new_file_mark);
  EXPECT_FALSE(session().table.loaded_mark);
}

// A file of that name that is no table: the user is told so, the parameters in memory stay as
// they were (here a printer code changed first), and "Create new file" is offered, as when
// there is no file. It used to end the run with "Disk Read Error", losing the changes.
TEST_F(ThbinstFilesTest, UpdateOnAFileThatIsNoTableSaysSoAndChangesNothing) {
  const std::vector<uint8_t> garbage = {'n', 'o', ' ', 't', 'a', 'b', 'l', 'e', 0, 0xFF};
  struct Case {
    std::string_view what;
    std::function<void()> make;
    std::string_view message;
  };
  const Case cases[] = {
      {"not a table",
       [&] {
         std::ofstream(Work() / "THBTable.FIL", std::ios::binary)
             .write(reinterpret_cast<const char*>(garbage.data()),
                    static_cast<std::streamsize>(garbage.size()));
       },
       kFileDamagedMessage},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo((Work() / "THBTable.FIL").c_str(), 0600), 0); },
       kFileNotRegularMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Work() / "THBTable.FIL");
    c.make();
    const ThbinstOutcome out = Run({"Alt-P", "C", "Ctrl-Y", "66", "Enter", "Esc", "Alt-F", "U"});
    ASSERT_EQ(out.end, ThbinstEnd::kKeysRanOut);
    EXPECT_EQ(Row(25).substr(0, c.message.size()), c.message);
    EXPECT_EQ(session().table.definitions.printer_codes.lines_per_page, 66);
    EXPECT_EQ(session().table.definitions.subjects, DefaultTable().subjects);
    EXPECT_FALSE(session().table.loaded_mark);
    EXPECT_TRUE(session().table.new_file_mark);
  }

  // Acknowledged, the Files menu is open on "Create new file"; leaving asks before the damaged
  // file is replaced (see ATableThatCannotBeReadIsKeptAsideAndReplacedOnlyOnYes).
  std::filesystem::remove(Work() / "THBTable.FIL");
  cases[0].make();
  const ThbinstOutcome out = Run({"Alt-F", "U", "Esc", "Enter", "Alt-X", "Y"});
  ASSERT_EQ(out.end, ThbinstEnd::kFinished);
  EXPECT_EQ(WorkBytes(), DefaultTableBytes());
  EXPECT_EQ(WorkBytes("THBTable.DMG"), garbage);
}

// A table file thbinst could not read — damaged (thb refuses it), unreadable (no permission), or
// failing half way — is never written over unasked: the question comes first; N leaves every
// file as it was; Y keeps it as THBTable.DMG before the new file replaces it, and it never
// becomes THBTable.BAK, so the last good backup is not pushed out by it, now or in a later run.
TEST_F(ThbinstFilesTest, ATableThatCannotBeReadIsKeptAsideAndReplacedOnlyOnYes) {
  std::vector<uint8_t> damaged;
  {
    WriteTable(DefaultTable(), 30);
    damaged = WorkBytes();
    damaged[0] = 0x55;  // one byte: thb calls it damaged
  }
  struct Case {
    std::string_view what;
    std::function<void()> make;
    std::string_view question;
  };
  const Case cases[] = {
      {"damaged", [&] {}, "THBTABLE.FIL is damaged"},
      {"no read permission", [&] { RefuseOpening("THBTable.FIL"); }, "THBTABLE.FIL can't be read"},
      {"a read error", [&] { FailReadsAfter(0); }, "THBTABLE.FIL can't be read"},
  };
  const std::vector<uint8_t> good_backup = {'g', 'o', 'o', 'd'};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearFaults();
    std::filesystem::remove(Work() / "THBTable.DMG");
    std::ofstream(Work() / "THBTable.FIL", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(damaged.data()),
               static_cast<std::streamsize>(damaged.size()));
    std::ofstream(Work() / "THBTable.BAK", std::ios::binary | std::ios::trunc) << "good";
    c.make();

    // The question, on the status row; N: nothing written, nothing kept.
    ThbinstOutcome out = Run({"Alt-X"});
    ASSERT_EQ(out.end, ThbinstEnd::kKeysRanOut);
    EXPECT_EQ(Row(25).substr(0, c.question.size()), c.question);
    out = Run({"Alt-F", "C", "Alt-X", "N"});
    ASSERT_EQ(out.end, ThbinstEnd::kFinished);
    EXPECT_EQ(out.note, kLeftAsItWasNote);
    EXPECT_EQ(WorkBytes(), damaged);
    EXPECT_FALSE(WorkHas("THBTable.DMG"));
    EXPECT_EQ(WorkBytes("THBTable.BAK"), good_backup);

    out = Run({"Alt-X", "Y"});
    ASSERT_EQ(out.end, ThbinstEnd::kFinished);
    EXPECT_EQ(WorkBytes(), DefaultTableBytes());
    EXPECT_EQ(WorkBytes("THBTable.DMG"), damaged);
    EXPECT_EQ(WorkBytes("THBTable.BAK"), good_backup);
    EXPECT_NE(out.note.find("THBTable.DMG"), std::string::npos) << out.note;

    // A second run backs up the file the first wrote; the damaged one stays aside.
    ClearFaults();
    ASSERT_EQ(Run({"Alt-F", "U", "Alt-X"}).end, ThbinstEnd::kFinished);
    EXPECT_EQ(WorkBytes("THBTable.BAK"), DefaultTableBytes());
    EXPECT_EQ(WorkBytes("THBTable.DMG"), damaged);
  }
}

// "Update existing file" on a file that is there but cannot be opened says the system's reason,
// not "not found", and the run goes on with the parameters it had.
TEST_F(ThbinstFilesTest, UpdateOnAnUnreadableFileSaysWhy) {
  WriteTable(DefaultTable(), 3);
  RefuseOpening("THBTable.FIL");
  const ThbinstOutcome out = Run({"Alt-F", "U"});
  ASSERT_EQ(out.end, ThbinstEnd::kKeysRanOut);
  EXPECT_EQ(Row(25).substr(0, 52), "THBTABLE.FIL: Permission denied......Esc acknowledge");
  EXPECT_FALSE(session().table.loaded_mark);
}

// A THBTable.FIL that links to a file that is no table (a mistyped link, a planted one) is
// refused before anything is drawn, as thb refuses it, and the file it names is never replaced.
TEST_F(ThbinstFilesTest, ALinkToAFileThatIsNoTableIsNeverReplaced) {
  const std::filesystem::path other = directory() / "notes.txt";
  std::ofstream(other) << "my notes\n";
  std::filesystem::create_symlink(other, Work() / "THBTable.FIL");
  ThbinstOutcome out = Run({"Alt-X"});
  EXPECT_EQ(out.end, ThbinstEnd::kProgramEnd);
  EXPECT_EQ(out.exit_code, kExitDiskError);
  EXPECT_NE(out.note.find("no table file"), std::string::npos) << out.note;
  EXPECT_EQ(Bytes(other), std::vector<uint8_t>({'m', 'y', ' ', 'n', 'o', 't', 'e', 's', '\n'}));
  EXPECT_TRUE(std::filesystem::is_symlink(Work() / "THBTable.FIL"));
  EXPECT_FALSE(WorkHas("THBTable.BAK"));
  EXPECT_FALSE(WorkHas("THBTable.NEW"));
  EXPECT_EQ(console().keys_left(), 1u);
}

TEST_F(ThbinstFilesTest, UpdateAndQuitKeepsEveryByteAndTheOldFileAsBackup) {
  TableDefinitions defs = DefaultTable();
  defs.choice_table.name(4).Assign("Colour");
  WriteTable(defs, 25);
  const std::vector<uint8_t> old = WorkBytes();
  const ThbinstOutcome out = Run({"Alt-F", "U", "Alt-X"});
  ASSERT_EQ(out.end, ThbinstEnd::kFinished);
  EXPECT_EQ(WorkBytes(), old);
  EXPECT_EQ(WorkBytes("THBTable.BAK"), old);

  // A second run replaces the backup by the file the first wrote.
  std::vector<uint8_t> changed;
  ASSERT_EQ(Run({"Alt-F", "U", "Alt-P", "C", "Ctrl-Y", "66", "Enter", "Esc", "Alt-X"}).end,
            ThbinstEnd::kFinished);
  changed = WorkBytes();
  EXPECT_NE(changed, old);
  EXPECT_EQ(changed.size(), old.size());
  EXPECT_EQ(DefinitionsIn(Work() / "THBTable.FIL").printer_codes.lines_per_page, 66);
  EXPECT_EQ(WorkBytes("THBTable.BAK"), old);
  ASSERT_EQ(Run({"Alt-F", "U", "Alt-X"}).end, ThbinstEnd::kFinished);
  EXPECT_EQ(WorkBytes("THBTable.BAK"), changed);
  EXPECT_EQ(WorkBytes(), changed);
}

TEST_F(ThbinstFilesTest, ARunWithoutUpdateAsksBeforeRecordsAreLost) {
  WriteTable(DefaultTable(), 14);
  const std::vector<uint8_t> old = WorkBytes();
  // N: nothing is written, the file stays exactly as it was.
  ThbinstOutcome out = Run({"Alt-F", "C", "Alt-X", "x", "N"});
  ASSERT_EQ(out.end, ThbinstEnd::kFinished);
  EXPECT_EQ(out.note, kLeftAsItWasNote);
  EXPECT_EQ(WorkBytes(), old);
  EXPECT_FALSE(WorkHas("THBTable.BAK"));
  EXPECT_EQ(console().tones().size(), 2u);  // a beep at each key until Y or N

  // The question, on the status row.
  out = Run({"Alt-X"});
  ASSERT_EQ(out.end, ThbinstEnd::kKeysRanOut);
  EXPECT_EQ(Row(25).substr(0, ReplaceQuestion(14).size()), ReplaceQuestion(14));
  EXPECT_EQ(Attr(25, 1), 0x4E);

  // Y: the new file without them, the old one kept as the backup.
  out = Run({"Alt-X", "y"});
  ASSERT_EQ(out.end, ThbinstEnd::kFinished);
  EXPECT_EQ(WorkBytes(), DefaultTableBytes());
  EXPECT_EQ(WorkBytes("THBTable.BAK"), old);
}

TEST_F(ThbinstFilesTest, TheQuestionCountsTheRecords) {
  EXPECT_EQ(ReplaceQuestion(14),
            "THBTABLE.FIL holds 14 records. Replace it with a new file without them? [Y/N]");
  EXPECT_EQ(ReplaceQuestion(1),
            "THBTABLE.FIL holds 1 record. Replace it with a new file without it? [Y/N]");
}

TEST_F(ThbinstFilesTest, AFileWithoutRecordsIsReplacedWithoutAQuestion) {
  TableDefinitions defs = DefaultTable();
  defs.printer_codes.lines_per_page = 70;
  WriteTable(defs, 0);
  const std::vector<uint8_t> old = WorkBytes();
  ASSERT_EQ(Run({"Alt-X"}).end, ThbinstEnd::kFinished);
  EXPECT_EQ(WorkBytes(), DefaultTableBytes());
  EXPECT_EQ(WorkBytes("THBTable.BAK"), old);
}

TEST_F(ThbinstFilesTest, AFailedWriteSaysDiskWriteErrorAndLeavesTheOldFile) {
  WriteTable(DefaultTable(), 3);
  const std::vector<uint8_t> old = WorkBytes();
  FailAt(FileOp::kWrite, 1, Fault::kNoSpace);
  // Q asks once more; N goes back to the choices, a letter that is none of them is not taken.
  const ThbinstOutcome out = Run({"Alt-F", "U", "Alt-X", "x", "Q", "N", "Q", "Y"});
  EXPECT_EQ(out.end, ThbinstEnd::kProgramEnd);
  EXPECT_EQ(out.exit_code, kExitDiskError);
  EXPECT_EQ(Row(1).substr(0, 16), "Disk Write Error");
  // The line at the prompt says why, and that the run's changes are not in the file.
  EXPECT_NE(out.note.find("Disk Write Error (no space"), std::string::npos) << out.note;
  EXPECT_NE(out.note.find("THBTABLE.FIL was not written; a table file there is as it was, "
                          "without the changes of this run."),
            std::string::npos)
      << out.note;
  EXPECT_EQ(WorkBytes(), old);
  EXPECT_FALSE(WorkHas("THBTable.NEW"));
}

// After a failed write the run's work is not lost: R writes again (the disk had room again), D
// writes the table file in a directory typed in, under its own lock, never over a table file
// there (nor in a path that is no directory); the prompt says where it went.
TEST_F(ThbinstFilesTest, AFailedWriteCanBeTriedAgainOrMadeInAnotherDirectory) {
  const std::filesystem::path other = directory() / "elsewhere";
  std::filesystem::create_directory(other);
  const std::filesystem::path holding = directory() / "holding";
  std::filesystem::create_directory(holding);
  std::ofstream(holding / "THBTable.FIL") << "theirs";
  struct Case {
    std::string what;
    KeyScript after_failure;
    bool written_here;
    bool written_there;
  };
  const Case cases[] = {
      {"again", {"R"}, true, false},
      {"elsewhere", {"D", other.string(), "Enter"}, false, true},
      // Esc on the directory, a directory holding a table, a file: back to the choices each time.
      {"refused first",
       {"D", "Esc", "D", holding.string(), "Enter", "Esc", "D", (holding / "THBTable.FIL").string(),
        "Enter", "Esc", "D", other.string(), "Enter"},
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(other / "THBTable.FIL");
    WriteTable(DefaultTable(), 3);
    const std::vector<uint8_t> before = WorkBytes();
    FailAt(FileOp::kWrite, 1, Fault::kNoSpace);
    // The run's change: 66 lines a page.
    KeyScript keys = {"Alt-F", "U", "Alt-P", "C", "Ctrl-Y", "66", "Enter", "Esc", "Alt-X"};
    keys += c.after_failure;
    const ThbinstOutcome out = Run(keys);
    ASSERT_EQ(out.end, ThbinstEnd::kFinished) << Text();
    EXPECT_EQ(out.exit_code, 0);
    EXPECT_EQ(WorkBytes() != before, c.written_here);
    if (c.written_here) {
      EXPECT_EQ(DefinitionsIn(Work() / "THBTable.FIL").printer_codes.lines_per_page, 66);
    }
    EXPECT_EQ(std::filesystem::exists(other / "THBTable.FIL"), c.written_there);
    EXPECT_FALSE(std::filesystem::exists(other / "THBTable.LCK"));
    EXPECT_FALSE(WorkHas("THBTable.NEW"));
    EXPECT_EQ(Bytes(holding / "THBTable.FIL"),
              std::vector<uint8_t>({'t', 'h', 'e', 'i', 'r', 's'}));
    if (c.written_there) {
      EXPECT_EQ(DefinitionsIn(other / "THBTable.FIL").printer_codes.lines_per_page, 66);
      EXPECT_NE(out.note.find("saved in " + (other / "THBTable.FIL").string()), std::string::npos)
          << out.note;
      EXPECT_NE(out.note.find("could not be written in " + Work().string() + " ("),
                std::string::npos)
          << out.note;
    }
    ClearFaults();
  }
}

// The records of a loaded file are copied from it at every try, whatever the try before it
// read: a write that failed late (the data written, its sync refused) and then R, or D, or a
// signal that ends the run, writes them all again.
TEST_F(ThbinstFilesTest, EveryTryOfAFailedWriteCarriesEveryRecord) {
  const std::filesystem::path other = directory() / "elsewhere";
  std::filesystem::create_directory(other);
  const struct {
    std::string what;
    KeyScript after_failure;
    std::filesystem::path written;
  } cases[] = {
      {"again", {"R"}, Work() / "THBTable.FIL"},
      {"elsewhere", {"D", other.string(), "Enter"}, other / "THBTable.FIL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(other / "THBTable.FIL");
    WriteTable(DefaultTable(), 30);
    const std::vector<uint8_t> before = WorkBytes();
    FailAt(FileOp::kSync, 1, Fault::kIoError);
    KeyScript keys = {"Alt-F", "U", "Alt-X"};
    keys += c.after_failure;
    ASSERT_EQ(Run(keys).end, ThbinstEnd::kFinished) << Text();
    EXPECT_EQ(Bytes(c.written), before);
    ClearFaults();
  }
  // Closed while the window asks: the write the signal asks for carries them too.
  WriteTable(DefaultTable(), 30);
  const std::vector<uint8_t> before = WorkBytes();
  FailAt(FileOp::kSync, 1, Fault::kIoError);
  SignalWhenKeysRunOut(SIGHUP);
  const ThbinstOutcome out = Run({"Alt-F", "U", "Alt-X"});
  EXPECT_EQ(out.signal, SIGHUP);
  EXPECT_EQ(WorkBytes(), before);
}

// What the window of a failed write says, and that the menus' keys are not taken while a
// directory is typed: F10 and Alt-X do nothing there.
TEST_F(ThbinstFilesTest, TheWindowOfAFailedWriteSaysWhatWentWrongAndWhatCanBeDone) {
  FailAt(FileOp::kWrite, 1, Fault::kNoSpace);
  ASSERT_EQ(Run({"Alt-F", "C", "Alt-X"}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_TRUE(ScreenHas("THBTABLE.FIL could not be written in " + Work().string() + ":")) << Text();
  EXPECT_TRUE(ScreenHas("The changes of this run are not saved yet.")) << Text();
  EXPECT_TRUE(ScreenHas(kSaveTroubleTitle)) << Text();
  EXPECT_EQ(Row(25).substr(0, kSaveChoiceLine.size()), kSaveChoiceLine);

  FailAt(FileOp::kWrite, 1, Fault::kNoSpace);
  const std::filesystem::path other = directory() / "elsewhere";
  std::filesystem::create_directory(other);
  const ThbinstOutcome out =
      Run({"Alt-F", "C", "Alt-X", "D", "F10", "Alt-X", other.string(), "Enter"});
  ASSERT_EQ(out.end, ThbinstEnd::kFinished) << Text();
  EXPECT_EQ(Bytes(other / "THBTable.FIL"), DefaultTableBytes());
}

// A directory typed from the home directory, "~/...", is the one a shell would give.
TEST_F(ThbinstFilesTest, ADirectoryToSaveInMayBeTypedFromTheHomeDirectory) {
  const char* home = std::getenv("HOME");
  const std::string old_home = home == nullptr ? "" : home;
  ASSERT_EQ(::setenv("HOME", directory().c_str(), 1), 0);
  std::filesystem::create_directory(directory() / "elsewhere");
  FailAt(FileOp::kWrite, 1, Fault::kNoSpace);
  const ThbinstOutcome out = Run({"Alt-F", "C", "Alt-X", "D", "~/elsewhere", "Enter"});
  if (home == nullptr) {
    ::unsetenv("HOME");
  } else {
    ::setenv("HOME", old_home.c_str(), 1);
  }
  ASSERT_EQ(out.end, ThbinstEnd::kFinished) << Text();
  EXPECT_EQ(Bytes(directory() / "elsewhere" / "THBTable.FIL"), DefaultTableBytes());
}

// Where no save can begin in the run's directory (a read-only directory or mount), the user
// hears it at the start: N leaves at once, nothing changed; Y goes on. A directory where a save
// can begin hears nothing.
TEST_F(ThbinstFilesTest, ADirectoryWhereNoSaveCanBeginIsToldAtTheStart) {
  WriteTable(DefaultTable(), 3);
  const std::vector<uint8_t> before = WorkBytes();
  FailAt(FileOp::kCreate, 1, Fault::kIoError);
  ThbinstOutcome out = Run({"N"});
  EXPECT_EQ(out.end, ThbinstEnd::kProgramEnd);
  EXPECT_EQ(out.exit_code, kExitRefused);
  EXPECT_EQ(out.note.rfind("THBINST: THBTABLE.FIL cannot be saved in " + Work().string() + ":", 0),
            0u)
      << out.note;
  EXPECT_NE(out.note.find("Nothing was changed."), std::string::npos) << out.note;
  EXPECT_EQ(WorkBytes(), before);

  bool warned = false;
  OnPresent([&](const PcScreen&) { warned = warned || ScreenHas(kStartTroubleLine); });
  FailAt(FileOp::kCreate, 1, Fault::kIoError);
  out = Run({"Y", "Alt-F", "U", "Alt-X"});
  EXPECT_EQ(out.end, ThbinstEnd::kFinished);
  EXPECT_TRUE(warned);

  ClearFaults();
  warned = false;
  out = Run({"Alt-F", "U", "Alt-X"});
  EXPECT_EQ(out.end, ThbinstEnd::kFinished);
  EXPECT_FALSE(warned);
}

// The new file in place, the directory's sync failed: the prompt says it was written and is not
// confirmed on the disk, never that the old file is as it was.
TEST_F(ThbinstFilesTest, AFailedDirectorySyncAfterTheRenameSaysWhatIsTrue) {
  FailAt(FileOp::kSyncDirectory, 1, Fault::kIoError);
  const ThbinstOutcome out = Run({"Alt-F", "C", "Alt-X"});
  EXPECT_EQ(out.end, ThbinstEnd::kFinished);
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_EQ(WorkBytes(), DefaultTableBytes());
  EXPECT_EQ(out.note.find("as it was"), std::string::npos) << out.note;
  EXPECT_NE(out.note.find("did not confirm"), std::string::npos) << out.note;
}

TEST_F(ThbinstFilesTest, AFileFoundUnderAnotherCaseIsUpdatedUnderItsOwnName) {
  WriteTable(DefaultTable(), 2, Work(), "THBTABLE.FIL");
  const std::vector<uint8_t> old = WorkBytes("THBTABLE.FIL");
  ASSERT_EQ(Run({"Alt-F", "U", "Alt-X"}).end, ThbinstEnd::kFinished);
  EXPECT_EQ(WorkBytes("THBTABLE.FIL"), old);
  EXPECT_FALSE(WorkHas("THBTable.FIL"));
}

// A closed window or a kill ends the run as leaving it does: the table file is written, unless
// records would be lost, which only the user may decide; the line at the prompt says which.
TEST_F(ThbinstFilesTest, ASignalEndsTheRunAsLeavingItDoes) {
  SignalWhenKeysRunOut(SIGHUP);
  ThbinstOutcome out = Run({"Alt-F", "C"});
  ASSERT_EQ(out.end, ThbinstEnd::kProgramEnd);
  EXPECT_EQ(out.signal, SIGHUP);
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_EQ(WorkBytes(), DefaultTableBytes());
  EXPECT_NE(out.note.find("THBINST ended on SIGHUP"), std::string::npos) << out.note;
  EXPECT_NE(out.note.find("THBTABLE.FIL was written."), std::string::npos) << out.note;

  // A file holding records that a new file would drop stays exactly as it was.
  WriteTable(DefaultTable(), 3);
  const std::vector<uint8_t> old = WorkBytes();
  SignalWhenKeysRunOut(SIGTERM);
  out = Run({"Alt-F", "C"});
  ASSERT_EQ(out.end, ThbinstEnd::kProgramEnd);
  EXPECT_EQ(WorkBytes(), old);
  EXPECT_FALSE(WorkHas("THBTable.BAK"));
  EXPECT_NE(out.note.find("left as it was; it holds 3 records"), std::string::npos) << out.note;

  // The same when the window is closed while the question before records are lost waits.
  SignalWhenKeysRunOut(SIGHUP);
  out = Run({"Alt-X"});
  ASSERT_EQ(out.end, ThbinstEnd::kProgramEnd);
  EXPECT_EQ(out.signal, SIGHUP);
  EXPECT_EQ(WorkBytes(), old);
  EXPECT_FALSE(WorkHas("THBTable.BAK"));
  EXPECT_NE(out.note.find("left as it was; it holds 3 records"), std::string::npos) << out.note;

  // Loaded with "Update existing file", the records go along and the file is written.
  SignalWhenKeysRunOut(SIGTERM);
  out = Run({"Alt-F", "U"});
  ASSERT_EQ(out.end, ThbinstEnd::kProgramEnd);
  EXPECT_EQ(WorkBytes(), old);
  EXPECT_EQ(WorkBytes("THBTable.BAK"), old);
  EXPECT_NE(out.note.find("THBTABLE.FIL was written."), std::string::npos) << out.note;
}

// A signal in the middle of a choice-menu or printer form keeps what was entered in it, as
// leaving the form does, in the file the end writes; the field being typed in is not entered.
TEST_F(ThbinstFilesTest, ASignalInAnEditorFormKeepsWhatWasEntered) {
  SignalWhenKeysRunOut(SIGHUP);
  ThbinstOutcome out =
      Run({"Alt-C", "A", Typed("Colour"), "Enter", Typed("Red"), "Enter", Typed("Gre")});
  ASSERT_EQ(out.end, ThbinstEnd::kProgramEnd);
  EXPECT_NE(out.note.find("THBTABLE.FIL was written."), std::string::npos) << out.note;
  ChoiceTable choices = DefinitionsIn(Work() / "THBTable.FIL").choice_table;
  EXPECT_EQ(choices.name(4).str(), "Colour");
  ASSERT_EQ(choices.EntriesOf(4).size(), 1u);
  EXPECT_EQ(choices.entry(choices.EntriesOf(4)[0]).text.str(), "Red");

  std::filesystem::remove(Work() / "THBTable.FIL");
  SignalWhenKeysRunOut(SIGTERM);
  out = Run({"Alt-P", "C", "Ctrl-Y", "66", "Enter", "Ctrl-Y", "9"});
  ASSERT_EQ(out.end, ThbinstEnd::kProgramEnd);
  const PrinterCodes codes = DefinitionsIn(Work() / "THBTable.FIL").printer_codes;
  EXPECT_EQ(codes.lines_per_page, 66);
  EXPECT_EQ(codes.chars_per_line, 80);
}

}  // namespace
}  // namespace thb
