// SortRecords: the order of a subject's list when its data window opens and after records were
// added: ascending by the 254 bytes of the text (the bytes behind the used length too, as
// unsigned bytes; the length byte takes no part), records with equal texts in the reverse of
// their order before. That is the order the system's insertion sort has always given (each record
// placed before the first equal one already placed), and users rely on it: sorting twice swaps
// equal records back.
//
// It fits real records, whose first fields are often shared by many (blank-padded room names):
// the texts are compared eight bytes at a time from the start, and groups that agree go on from
// where they first differ; a list already in order (as every list is after a save) is recognised
// in one pass. Only the references to the records are put in order: the records stay where they
// lie (a list's records lie in the block the file was read into, or in the list's own room).
//
// The insertion sort gives each pair of records it compares the longer of their two text
// lengths, and the saved file keeps them: where the texts are of several lengths, SortRecords
// leaves every length byte as that sort did (records of one length keep theirs). Only the
// length bytes change, never a character: the lengths the records must be given are handed back
// (one per place of the new order), and left empty where no record's length changes.
//
// A big list is sorted in parts at once, on the machine's processors: the texts of a few records
// spread over the list split it into groups of about equal size (every text lies in the one group
// between two of them), each group is gathered and then sorted on its own. The order is the same
// whatever the number of parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "table/record.h"
#include "table/record_places.h"

namespace thb {

void SortRecordOrder(std::vector<RecordEntry>& entries, const RecordPlaces& at,
                     std::vector<uint8_t>* lengths);
// The same in `parts` parts (1: all on the calling thread), however few the records.
void SortRecordOrder(std::vector<RecordEntry>& entries, const RecordPlaces& at,
                     std::vector<uint8_t>* lengths, size_t parts);

}  // namespace thb
