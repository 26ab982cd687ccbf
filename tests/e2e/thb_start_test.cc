// thb from start to end: the missing table file, leaving at once, the monochrome colours, a
// failed save.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>

#include "main/core/save_trouble.h"
#include "main/core/thb_program.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/e2e/thb_harness.h"

namespace thb {
namespace {

class ThbStart : public ThbHarness {};

TEST_F(ThbStart, WithoutATableFileTheMessageBoxWaitsForAKeyAndNothingIsCreated) {
  ThbOutcome out = Run({});
  ASSERT_EQ(out.end, ThbEnd::kKeysRanOut) << "the message box must wait for a key";
  // The box is 3 rows high from the bottom row minus 3, its text from window column 2.
  EXPECT_EQ(Cells(23, 4, 22), "THBTABLE.FIL not found");
  EXPECT_EQ(Cells(24, 4, 23), "Hit any key to continue");
  // Readable: in the default Disk Warning colours, not the zeros of a set-up never read.
  EXPECT_EQ(Attr(23, 4), 0x2F);

  out = Run({"x"});
  EXPECT_EQ(out.end, ThbEnd::kProgramEnd);
  EXPECT_EQ(out.exit_code, 1) << "the program could not do its work";
  // The prompt is told too, after the box has gone with the screen: where, and how to make one.
  EXPECT_NE(out.note.find("THBTABLE.FIL not found in " + directory().string()), std::string::npos)
      << out.note;
  EXPECT_NE(out.note.find("thbinst"), std::string::npos) << out.note;
  // The command has a line of its own, to be copied; no line is broken by an 80-column terminal
  // inside a word.
  EXPECT_NE(out.note.find("\n  thbtool init " + directory().string() + "\n"), std::string::npos)
      << out.note;
  EXPECT_LE(out.note.find('\n'), 80u) << out.note;
  EXPECT_TRUE(std::filesystem::is_empty(directory()));
  EXPECT_EQ(console().Screen().cursor_shape(), session().video.state().normal_cursor_shape);
}

TEST_F(ThbStart, LeavingAtOnceLeavesTheTableFileUntouched) {
  WriteDefaultTable();
  const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
  std::filesystem::last_write_time(TablePath(), old_time);
  const std::vector<uint8_t> before = FileBytes();

  const ThbOutcome out = Run({"Enter", "End", "Enter"});

  EXPECT_EQ(out.end, ThbEnd::kFinished);
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(FileTime(), old_time);
  EXPECT_FALSE(std::filesystem::exists(directory() / "THBTable.NEW"));
}

TEST_F(ThbStart, TheClosingScreenStaysWithTheCursorInItsNormalShape) {
  WriteDefaultTable();
  ASSERT_EQ(Run({"Enter", "End", "Enter"}).end, ThbEnd::kFinished);
  const std::string concludes = "This concludes the Tallyvane Holdings Book  version 1.1  ";
  const std::string thanks = "Thank you for using THB";
  const int concludes_width = static_cast<int>(concludes.size());
  const int thanks_width = static_cast<int>(thanks.size());
  // Centred across 80 columns, an odd spare cell going to the right.
  EXPECT_EQ(Cells(13, 1 + (80 - concludes_width) / 2, concludes_width), concludes);
  EXPECT_EQ(Cells(15, 1 + (80 - thanks_width) / 2, thanks_width), thanks);
  EXPECT_EQ(Attr(13, 1), 0x10);  // the Back Ground window's attribute
  // The title line's interior is cleared in the colour the program started with.
  EXPECT_EQ(Cells(2, 2, 78), std::string(78, ' '));
  EXPECT_EQ(Attr(2, 2), 0x07);
  EXPECT_EQ(console().Screen().cursor_shape(), session().video.state().normal_cursor_shape);
  EXPECT_EQ(session().windows.top_index(), 1) << "only the title line is left open";
}

TEST_F(ThbStart, TheClosingScreenCoversEveryRowOfATallScreen) {
  for (const int rows : {25, 30, 50}) {
    SCOPED_TRACE(rows);
    UseAdapter(AdapterProfile::VgaColour(rows));
    WriteDefaultTable();
    ASSERT_EQ(Run({"Enter", "End", "Enter"}).end, ThbEnd::kFinished);
    EXPECT_NE(Row(13).find("This concludes the"), std::string::npos);
    EXPECT_NE(Row(15).find("Thank you for using THB"), std::string::npos);
    for (int row = 4; row <= rows; ++row) {
      if (row == 13 || row == 15) continue;
      EXPECT_EQ(Row(row), std::string(80, ' ')) << "row " << row;
      EXPECT_EQ(Attr(row, 80), 0x10) << "row " << row;
    }
    EXPECT_EQ(Text().find("memory:"), std::string::npos);
  }
}

TEST_F(ThbStart, AChangeIsSavedThroughTheNewFileOnExit) {
  WriteDefaultTable();
  const std::vector<uint8_t> before = FileBytes();
  OnPresent([](Thb& thb, const PcScreen&) { thb.table.changes.records_changed = true; });
  const ThbOutcome out = Run({"Enter", "End", "Enter"});
  EXPECT_EQ(out.end, ThbEnd::kFinished);
  // The menu stored its computed size in the window set-up: the file is the same size, and
  // holds exactly what the session had.
  EXPECT_EQ(FileBytes().size(), before.size());
  EXPECT_EQ(FileBytes(), EncodeTable(session().table));
  EXPECT_FALSE(std::filesystem::exists(directory() / "THBTable.NEW"));
  // The default main menu is 32 columns wide; sized to its longest title it is 31, and the file
  // keeps that.
  TableState saved;
  PosixFileSystem files;
  ASSERT_TRUE(LoadTable(files, directory().string(), saved).ok());
  EXPECT_EQ(saved.definitions.window_setup.window(2).height, 11);
  EXPECT_EQ(saved.definitions.window_setup.window(2).width, 31);
}

TEST_F(ThbStart, TheCursorStaysHiddenOutsideTheInputEditor) {
  // Title screen, main menu, help and back: no window shows the cursor while a key is awaited.
  WriteDefaultTable();
  int waits = 0;
  int shown = 0;
  OnPresent([&](Thb&, const PcScreen& screen) {
    ++waits;
    if (screen.cursor_visible()) ++shown;
  });
  ASSERT_EQ(Run({"F1", "x", "Enter", "Down", "F1", "x", "Esc", "Enter", "End", "Enter"}).end,
            ThbEnd::kFinished);
  EXPECT_GT(waits, 8);
  EXPECT_EQ(shown, 0) << "of " << waits << " waits";
}

TEST_F(ThbStart, TheWritingNoticeIsOnTheScreenWhileTheTableIsWritten) {
  WriteDefaultTable();
  bool notice_seen_before_the_file_changed = false;
  const std::vector<uint8_t> before = FileBytes();
  OnPresent([&](Thb& thb, const PcScreen&) {
    thb.table.changes.records_changed = true;
    for (int row = 1; row <= 25; ++row) {
      if (Row(row).find("writing updated records to disk") != std::string::npos &&
          FileBytes() == before) {
        notice_seen_before_the_file_changed = true;
      }
    }
  });
  ASSERT_EQ(Run({"Enter", "End", "Enter"}).end, ThbEnd::kFinished);
  EXPECT_TRUE(notice_seen_before_the_file_changed);
}

// A save that fails at "exit to DOS" loses nothing by itself: the box names the failure and
// offers to try again, to save in another directory, or to quit, which is asked once more; only
// then the run ends, the old file as it was, the screen and the prompt saying so.
TEST_F(ThbStart, AFailedSaveShowsDiskWriteErrorAndLeavesTheOldFile) {
  const struct {
    FileOp op;
    int nth;  // the start's probe makes the first THBTable.NEW
    Fault fault;
  } cases[] = {
      {FileOp::kCreate, 2, Fault::kIoError},
      {FileOp::kWrite, 1, Fault::kNoSpace},
      {FileOp::kWrite, 1, Fault::kShortWrite},
      {FileOp::kSync, 1, Fault::kIoError},
      // The first rename names the backup generation; the second puts the new table in place.
      {FileOp::kRename, 2, Fault::kIoError},
  };
  for (const auto& c : cases) {
    WriteDefaultTable();
    const std::vector<uint8_t> before = FileBytes();
    FailAt(c.op, c.nth, c.fault);
    OnPresent([](Thb& thb, const PcScreen&) { thb.table.changes.records_changed = true; });
    // N to the question goes back to the choices; a typed letter that is none of them beeps.
    const ThbOutcome out = Run({"Enter", "End", "Enter", "x", "Q", "N", "Q", "Y"});
    SCOPED_TRACE(static_cast<int>(c.op));
    EXPECT_EQ(out.end, ThbEnd::kProgramEnd);
    EXPECT_EQ(out.exit_code, kExitDiskError);
    EXPECT_EQ(FileBytes(), before);
    EXPECT_FALSE(std::filesystem::exists(directory() / "THBTable.NEW"));
    // On row 1, column 1 of the notice window (descriptor 4: row 4, column 10, framed).
    EXPECT_EQ(Cells(5, 11, 16), "Disk Write Error");
    // The prompt is told why, and that the changes are gone.
    EXPECT_EQ(out.note.rfind("Disk Write Error (", 0), 0u) << out.note;
    EXPECT_NE(out.note.find("The changes of this run were not saved"), std::string::npos)
        << out.note;
    EXPECT_EQ(console().Screen().cursor_shape(), session().video.state().normal_cursor_shape);
    EXPECT_EQ(console().tones().size(), 1u);
    ClearFaults();
  }
}

// When the directory's sync fails after the new file took the old one's place, the table file
// holds the changes: the prompt says so, and that the disk did not confirm them, never that the
// file is as it was; no second write is asked for.
TEST_F(ThbStart, AFailedDirectorySyncAfterTheRenameSaysWhatIsTrue) {
  WriteDefaultTable();
  const std::vector<uint8_t> before = FileBytes();
  FailAt(FileOp::kSyncDirectory, 1, Fault::kIoError);
  OnPresent([](Thb& thb, const PcScreen&) {
    thb.table.changes.records_changed = true;
    thb.table.definitions.printer_codes.lines_per_page = 70;
  });
  const ThbOutcome out = Run({"Enter", "End", "Enter"});
  EXPECT_EQ(out.end, ThbEnd::kFinished);
  EXPECT_NE(FileBytes(), before);
  EXPECT_EQ(out.note.find("as it was"), std::string::npos) << out.note;
  EXPECT_NE(out.note.find("was replaced with the changes"), std::string::npos) << out.note;
  EXPECT_NE(out.note.find("did not confirm"), std::string::npos) << out.note;
}

// After a failed save, R tries again (the disk had room again) and D saves in a directory typed
// in, under its own lock, never over a table file there; the prompt says where the records went.
TEST_F(ThbStart, AFailedSaveCanBeTriedAgainOrMadeInAnotherDirectory) {
  const std::filesystem::path other = directory() / "elsewhere";
  std::filesystem::create_directory(other);
  const std::filesystem::path holding = directory() / "holding";
  std::filesystem::create_directory(holding);
  std::ofstream(holding / "THBTable.FIL") << "theirs";
  struct Case {
    std::string what;
    std::vector<ScriptEntry> after_failure;
    bool saved_here;
    bool saved_there;
  };
  const Case cases[] = {
      {"again", {"R"}, true, false},
      {"elsewhere", {"D", other.string(), "Enter"}, false, true},
      // Esc on the directory, a directory holding a table: back to the choices each time.
      {"refused first",
       {"D", "Esc", "D", holding.string(), "Enter", "x", "D", other.string(), "Enter"},
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(other / "THBTable.FIL");
    WriteDefaultTable();
    const std::vector<uint8_t> before = FileBytes();
    FailAt(FileOp::kWrite, 1, Fault::kNoSpace);
    OnPresent([](Thb& thb, const PcScreen&) { thb.table.changes.records_changed = true; });
    std::vector<ScriptEntry> keys = {"Enter", "End", "Enter"};
    keys.insert(keys.end(), c.after_failure.begin(), c.after_failure.end());
    const ThbOutcome out = Run(keys);
    EXPECT_EQ(out.end, ThbEnd::kFinished);
    EXPECT_EQ(out.exit_code, kExitOk);
    EXPECT_EQ(FileBytes() != before, c.saved_here);
    EXPECT_EQ(std::filesystem::exists(other / "THBTable.FIL"), c.saved_there);
    EXPECT_FALSE(std::filesystem::exists(other / "THBTable.LCK"));
    EXPECT_EQ(FileBytes("holding/THBTable.FIL"),
              std::vector<uint8_t>({'t', 'h', 'e', 'i', 'r', 's'}));
    if (c.saved_there) {
      EXPECT_NE(out.note.find("saved in " + (other / "THBTable.FIL").string()), std::string::npos)
          << out.note;
      EXPECT_EQ(std::filesystem::file_size(other / "THBTable.FIL"), before.size());
    }
    ClearFaults();
  }
}

// Where no save can begin (a read-only directory or mount), the user hears it before anything
// is typed: Esc leaves at once, nothing changed; Enter goes on.
TEST_F(ThbStart, ADirectoryWhereNoSaveCanBeginIsToldAtTheStart) {
  WriteDefaultTable();
  const std::vector<uint8_t> before = FileBytes();
  FailAt(FileOp::kCreate, 1, Fault::kIoError);
  ThbOutcome out = Run({"Esc"});
  EXPECT_EQ(out.end, ThbEnd::kProgramEnd);
  EXPECT_EQ(out.exit_code, kExitRefused);
  EXPECT_EQ(out.note.rfind(std::string(kCannotSaveHere), 0), 0u) << out.note;
  EXPECT_EQ(FileBytes(), before);

  std::string box;
  OnPresent([&](Thb&, const PcScreen&) {
    if (box.empty() && Text().find(kCannotSaveHere) != std::string::npos) box = Text();
  });
  FailAt(FileOp::kCreate, 1, Fault::kIoError);
  out = Run({"Enter", "Enter", "End", "Enter"});
  EXPECT_EQ(out.end, ThbEnd::kFinished);
  EXPECT_NE(box.find(kStartAnswers), std::string::npos) << box;
  EXPECT_NE(box.find("(planned)"), std::string::npos) << box;
  EXPECT_NE(box.find(std::string(kCannotSaveHere) + directory().string() + ":"), std::string::npos)
      << box;

  // A directory where a save can begin hears nothing.
  ClearFaults();
  box.clear();
  out = Run({"Enter", "End", "Enter"});
  EXPECT_EQ(out.end, ThbEnd::kFinished);
  EXPECT_TRUE(box.empty());
}

TEST_F(ThbStart, ATableThatCannotBeReadEndsWithoutSaving) {
  WriteDefaultTable();
  const std::vector<uint8_t> before = FileBytes();
  // Part of the file is read, then the disk fails: what was read must never be saved over it.
  FailReadsAfter(5000);
  OnPresent([](Thb& thb, const PcScreen&) { thb.table.changes.records_changed = true; });
  const ThbOutcome out = Run({"Enter", "End", "Enter"});
  EXPECT_EQ(out.end, ThbEnd::kProgramEnd);
  EXPECT_EQ(out.exit_code, kExitDiskError);
  EXPECT_EQ(Cells(25, 1, 29), "Disk Read Error: THBTABLE.FIL");
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(console().keys_left(), 3u) << "it ends before the title screen";
}

TEST_F(ThbStart, CtrlCInAnEntryEndsWithoutSavingEvenAfterAChange) {
  WriteTable(DefaultTable(), {{0, "Acme Insurance"}});
  const std::vector<uint8_t> before = FileBytes();
  // Into the first subject, modify its record and cancel (a change all the same), then modify
  // again and press Ctrl-C in the first field.
  const ThbOutcome out = Run({"Enter", "Enter", "Enter", "Esc", "Enter", "Ctrl-C"});
  EXPECT_TRUE(session().table.changes.records_changed);
  EXPECT_EQ(out.end, ThbEnd::kProgramEnd);
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_EQ(Cells(25, 1, 27), "Program terminated by user ");
  // The prompt says what was lost; the screen's message alone does not.
  EXPECT_EQ(out.note, kChangesNotSavedNote);
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(console().Screen().cursor_shape(), session().video.state().normal_cursor_shape);

  // Nothing changed: nothing to tell.
  const ThbOutcome unchanged = Run({"Enter", "Enter", "Enter", "Ctrl-C"});
  EXPECT_EQ(unchanged.end, ThbEnd::kProgramEnd);
  EXPECT_EQ(unchanged.note, "");
}

TEST_F(ThbStart, AMonochromeDisplayGetsTheMonochromeColoursAndASaveWritesThem) {
  WriteDefaultTable();
  UseAdapter(AdapterProfile::Monochrome());
  OnPresent([](Thb& thb, const PcScreen&) { thb.table.changes.records_changed = true; });
  ASSERT_EQ(Run({"Enter"}).end, ThbEnd::kKeysRanOut);  // in the main menu
  EXPECT_EQ(Attr(5, 25), 0x70) << "the bar";
  EXPECT_EQ(Attr(6, 25), 0x0F);
  EXPECT_EQ(static_cast<uint8_t>(console().Screen().ch(4, 23)), 0xC9) << "a double frame";

  ASSERT_EQ(Run({"Enter", "End", "Enter"}).end, ThbEnd::kFinished);
  TableState saved;
  PosixFileSystem files;
  ASSERT_TRUE(LoadTable(files, directory().string(), saved).ok());
  const TableDefinitions defaults = DefaultTable();
  for (int w = 1; w <= kWindowCount; ++w) {
    const WindowDescriptor& d = saved.definitions.window_setup.window(w);
    SCOPED_TRACE(w);
    EXPECT_EQ(d.attr, 0x0F);
    EXPECT_EQ(d.highlight, 0x70);
    EXPECT_EQ(d.extra1, 0x0F);
    EXPECT_EQ(d.extra2, 0x70);
    EXPECT_EQ(d.reserved10, 0x70);
    EXPECT_EQ(d.reserved11, 0x70);
    EXPECT_EQ(d.message_attr, 0x0F);
    EXPECT_EQ(d.title_attr, 0x0F);
    EXPECT_EQ(d.border_attr, defaults.window_setup.window(w).border_attr) << "kept as loaded";
    EXPECT_EQ(d.border, w == 2 ? 3 : defaults.window_setup.window(w).border);
  }

  // Started again on a colour display, the program shows what the file now holds.
  UseAdapter(AdapterProfile::VgaColour(25));
  OnPresent(nullptr);
  ASSERT_EQ(Run({}).end, ThbEnd::kKeysRanOut);  // on the title screen
  EXPECT_EQ(Attr(10, 1), 0x0F);
}

TEST_F(ThbStart, MonochromeByTheUsersChoiceLeavesTheTablesColoursAsTheyWere) {
  // NO_COLOR on a terminal with colours: the run is drawn in the monochrome colours, and the
  // table file keeps its own, so that the next run without NO_COLOR has them.
  WriteDefaultTable();
  UseAdapter(AdapterProfile::Monochrome());
  MonochromeByChoice(true);
  OnPresent([](Thb& thb, const PcScreen&) { thb.table.changes.records_changed = true; });
  ASSERT_EQ(Run({"Enter"}).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Attr(5, 25), 0x70) << "the bar, in monochrome";
  EXPECT_EQ(Attr(6, 25), 0x0F);
  EXPECT_EQ(session().descriptor(2).border, 3) << "a double frame for the run";

  ASSERT_EQ(Run({"Enter", "End", "Enter"}).end, ThbEnd::kFinished);
  TableState saved;
  PosixFileSystem files;
  ASSERT_TRUE(LoadTable(files, directory().string(), saved).ok());
  // What the monochrome display changes: the eight colours and the frame.
  const auto colours = [](const WindowDescriptor& d) {
    return std::array<uint8_t, 9>{d.attr,         d.highlight,  d.extra1,
                                  d.extra2,       d.reserved10, d.reserved11,
                                  d.message_attr, d.title_attr, d.border};
  };
  const TableDefinitions defaults = DefaultTable();
  for (int w = 1; w <= kWindowCount; ++w) {
    EXPECT_EQ(colours(saved.definitions.window_setup.window(w)),
              colours(defaults.window_setup.window(w)))
        << "window " << w;
  }
  // The run goes on in monochrome after its save.
  EXPECT_EQ(session().descriptor(2).attr, 0x0F);
}

TEST_F(ThbStart, OnAMonochromeDisplayThePrintMenuOfASubjectWithoutRecordsStaysReadable) {
  // The monochrome adapter shows attribute 8 (dark grey) as nothing: the lines of a subject
  // without records are written dimmer than the window's bright text instead, and can be read.
  WriteDefaultTable();
  UseAdapter(AdapterProfile::Monochrome());
  ASSERT_EQ(Run({"Enter", "Enter", "F8"}).end, ThbEnd::kKeysRanOut);  // Insurance Policies
  EXPECT_EQ(Cells(9, 62, 10), "Blank Form");
  EXPECT_EQ(Cells(10, 62, 4), "Quit");
  for (const int row : {9, 10}) {
    EXPECT_EQ(Attr(row, 62), 0x07) << row;
    EXPECT_NE(Attr(row, 62), session().descriptor(kOutputWindow).attr) << row;
  }
}

TEST_F(ThbStart, OnlyMonochromeDisplaysGetTheMonochromeColours) {
  WriteDefaultTable();
  AdapterProfile mcga_monochrome = AdapterProfile::Mcga();
  mcga_monochrome.active_display = 0x0B;
  const struct {
    AdapterProfile profile;
    int display_code;
    bool monochrome;
  } cases[] = {
      {AdapterProfile::Monochrome(), 1, true},
      {AdapterProfile::Cga(), 2, false},
      {AdapterProfile::Ega64k(), 4, false},
      {AdapterProfile::EgaMonochrome(), 5, true},
      {AdapterProfile::VgaMonochrome(), 7, true},
      {AdapterProfile::VgaColour(25), 8, false},
      {mcga_monochrome, 11, true},
      {AdapterProfile::Mcga(), 12, false},
  };
  for (const auto& c : cases) {
    UseAdapter(c.profile);
    ASSERT_EQ(Run({"Enter"}).end, ThbEnd::kKeysRanOut);  // in the main menu
    SCOPED_TRACE(c.profile.name);
    EXPECT_EQ(session().video.state().display_code, c.display_code);
    const WindowDescriptor& menu = session().descriptor(2);
    EXPECT_EQ(menu.border, c.monochrome ? 3 : 7);
    EXPECT_EQ(menu.attr, c.monochrome ? 0x0F : 0x70);
    EXPECT_EQ(session().descriptor(13).extra2, c.monochrome ? 0x70 : 0x74);
  }
}

}  // namespace
}  // namespace thb
