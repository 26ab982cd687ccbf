// The names of a record's papers: the name a paper is stored under in the papers folder, which
// this program makes up and which can never lead out of the folder, and the name shown to the
// user, which is the base name of the file the user gave, kept as it was (with any control
// character made harmless). Pure: never touches a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace thb {

// "P000012.pdf": the paper's number and the extension of the name it came by, where that is a
// short run of letters and digits (lowered), so that a viewer can still tell a picture by its
// name; nothing else of the user's name reaches the folder.
std::string StoredPaperName(int number, std::string_view shown);
// The number of a name StoredPaperName makes; nothing for any other name.
std::optional<int> StoredPaperNumber(std::string_view stored);

// The name a paper added from `path` is shown by: the part after the last slash, control
// characters as "_"; "paper" where nothing usable is left ("", ".", "..").
std::string ShownPaperName(std::string_view path);

// What kind of file a paper is, by its name: "PNG picture", "JPEG picture", "PDF document",
// ..., else "file".
std::string_view PaperKind(std::string_view name);

}  // namespace thb
