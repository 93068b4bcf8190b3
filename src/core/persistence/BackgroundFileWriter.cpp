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
    // The thread owns the bytes; m_result is read only after join().
    m_thread = std::thread([this, path = std::move(path), bytes = std::move(bytes), finished = std::move(finished)] {
        m_result =
            WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (finished)
            finished();
    });
    return true;
}

std::optional<WriteResult> BackgroundFileWriter::Take()
{
    if (!m_pending)
        return std::nullopt;
    m_thread.join();
    m_pending = false;
    return std::move(m_result);
}
