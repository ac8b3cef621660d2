// Every list of one export converted in one reading of it: each row is read
// once and goes to the lists whose runs read it. What each list gives
// (bytes, counts, notes, result, failure) is what CreateAndRunConverter
// gives for that list alone. The caller owns the requests and sinks.
#pragma once

#include "convert/ConversionTypes.h"
#include "convert/ExportFile.h"
#include "convert/ListKinds.h"
#include "convert/PieceRun.h"
#include "convert/ProgressSink.h"

// One list's part of the run: its request (paths and options) and sink,
// and the result the run leaves.
struct ListRun {
    // False: the list is not run, and its result stays as it is.
    bool run = true;
    ConversionRequest request{};
    ProgressSink* sink = nullptr;
    ConversionResult result = ConversionResult::ListNotConverted;
};

// Runs runs[k] for the list of kind k over input, from its first byte.
// runSink hears how far the reading is (inputOffset, inputSize, and the
// lines written by all lists); a cancel asked by it or by any list's sink
// stops every list still reading, each as a canceled run of its own
// ends. The run reads the file once; a list that needs another list's
// rows before its own (accounts before the items) would take a first
// pass over them before this one.
void RunAllLists(ListRun (&runs)[ListKindCount], const ExportFile& input, ProgressSink& runSink,
                 const RunTuning& tuning = RunTuning{});
