/*
 * Runs each started write as one WriteFileAtomically call on a new thread, keeping the bytes in
 * the object until Take joins that thread and hands back its result. Start refuses while a result
 * is untaken, so only one write is ever in flight.
 */
#include "persistence/BackgroundFileWriter.h"

#include <string_view>
#include <utility>

BackgroundFileWriter::~BackgroundFileWriter()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool BackgroundFileWriter::Start(std::string path, std::vector<std::byte> bytes, std::function<void()> finished)
{
    if (m_pending)
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_pending = true;
    m_bytes = std::move(bytes);
    // The thread alone touches m_bytes and m_result until join().
    m_thread = std::thread([this, path = std::move(path), finished = std::move(finished)] {
        m_result =
            WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()));
        if (finished)
            finished();
    });
    return true;
}

std::optional<WriteResult> BackgroundFileWriter::Take(std::vector<std::byte>* reuse)
{
    if (!m_pending)
        return std::nullopt;
    m_thread.join();
    m_pending = false;
    // Cleared before the swap, so the caller gets the buffer empty but with its capacity kept.
    m_bytes.clear();
    if (reuse)
        std::swap(*reuse, m_bytes);
    return std::move(m_result);
}
