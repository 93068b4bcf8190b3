#pragma once

#include "persistence/AtomicFile.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Writes one file at a time on a thread of its own, through
// WriteFileAtomically, so that whoever hands the bytes over never waits for
// the disk. The owner takes each result on its own thread.
class BackgroundFileWriter {
public:
    BackgroundFileWriter() = default;
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;
    // Waits for the write in flight: a file once started is finished.
    ~BackgroundFileWriter();

    // Starts writing `bytes` to `path`; `finished` is called on the writer's
    // thread when it is done (to wake the owner, who then calls Take). False,
    // and nothing started, while the last result has not been taken.
    bool Start(std::string path, std::vector<std::byte> bytes, std::function<void()> finished);
    // A write was started and its result not yet taken.
    bool Pending() const { return m_pending; }
    // Waits for the write started last and answers its result, once;
    // nullopt when there is none to take. `reuse`, when given, gets the
    // bytes' buffer back, emptied: the next document is serialised into
    // memory already at hand.
    std::optional<WriteResult> Take(std::vector<std::byte>* reuse = nullptr);

private:
    std::thread m_thread;
    std::vector<std::byte> m_bytes;
    WriteResult m_result;
    bool m_pending = false;
};
