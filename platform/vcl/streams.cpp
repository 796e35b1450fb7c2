/*
 * Moves bytes between memory and files through one interface. Everything in the base class is
 * built from the virtual Read, Write and Seek, so a new kind of stream gets exact-count transfers,
 * sizing and copying from those three. Read and Write report a shortfall by their result;
 * ReadBuffer and WriteBuffer turn it into an exception. Saving and loading a memory stream open a
 * temporary file stream, whose destructor closes the file even when a transfer throws.
 */
#include "platform/vcl/streams.h"

#include "platform/vcl/sysutils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

std::string FileNameToNative(const std::wstring& file_name)
{
    return UTF8Encode(file_name);
}

std::int64_t TStream::Size()
{
    // Measures by moving to the end, so the old position must be saved first and restored
    // afterwards; callers see no movement.
    std::int64_t here = Seek(0, soCurrent);
    std::int64_t end = Seek(0, soEnd);
    Seek(here, soBeginning);
    return end;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count)
{
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError(L"Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count)
{
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError(L"Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count)
{
    if (count == 0) {
        // Size leaves the position where it was, so the copy below starts at the first byte.
        source.SetPosition(0);
        count = source.Size();
    }
    // One buffer of at most 65536 bytes serves every round: 150000 bytes go as 65536, 65536 and
    // 18928. If the source ends early, ReadBuffer throws and the rounds already written stay in
    // the destination.
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::int64_t>(count, 65536)));
    std::int64_t left = count;
    while (left > 0) {
        std::int64_t n = std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size()));
        source.ReadBuffer(chunk.data(), n);
        WriteBuffer(chunk.data(), n);
        left -= n;
    }
    return count;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count)
{
    // Seek may have put the position beyond the end, which would make this negative; 0 then means
    // nothing to read.
    std::int64_t available = std::max<std::int64_t>(Size() - position_, 0);
    std::int64_t n = std::clamp<std::int64_t>(count, 0, available);
    if (n > 0)
        std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    // Growing from a position beyond the end fills the gap with zero bytes.
    if (position_ + count > Size())
        data_.resize(static_cast<std::size_t>(position_ + count));
    std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
    position_ += count;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : Size();
    position_ = std::max<std::int64_t>(base + offset, 0);
    return position_;
}

void TMemoryStream::SetSize(std::int64_t size)
{
    data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
    position_ = std::min(position_, Size());
}

void TMemoryStream::Clear()
{
    data_.clear();
    position_ = 0;
}

void TMemoryStream::SaveToFile(const std::wstring& file_name)
{
    TFileStream file(file_name, fmCreate);
    file.WriteBuffer(data_.data(), Size());
}

void TMemoryStream::LoadFromFile(const std::wstring& file_name)
{
    TFileStream file(file_name, fmOpenRead | fmShareDenyWrite);
    // Cleared only after the file has opened, so a failed open leaves the old contents intact.
    Clear();
    std::int64_t size = file.Size();
    data_.resize(static_cast<std::size_t>(size));
    file.ReadBuffer(data_.data(), size);
}

TFileStream::TFileStream(const std::wstring& file_name, unsigned mode) : file_name_(file_name)
{
    std::string native = FileNameToNative(file_name);
    if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
        file_ = std::fopen(native.c_str(), "w+b");
        if (!file_)
            throw EFCreateError(L"Cannot create file \"" + file_name + L"\". " + UTF8ToString(std::strerror(errno)));
        return;
    }
    // Both writing modes use "r+b", which needs an existing file and keeps its contents, where
    // "w+b" above empties it.
    const char* how = (mode & 3) == fmOpenWrite ? "r+b" : (mode & 3) == fmOpenReadWrite ? "r+b" : "rb";
    file_ = std::fopen(native.c_str(), how);
    if (!file_)
        throw EFOpenError(L"Cannot open file \"" + file_name + L"\". " + UTF8ToString(std::strerror(errno)));
}

TFileStream::~TFileStream()
{
    if (file_)
        std::fclose(file_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    return static_cast<std::int64_t>(std::fread(buffer, 1, static_cast<std::size_t>(count), file_));
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    std::size_t n = std::fwrite(buffer, 1, static_cast<std::size_t>(count), file_);
    // fwrite may only fill the C library's buffer; flushing here lets a full disk show up in this
    // call, as 0, which WriteBuffer turns into EWriteError.
    if (std::fflush(file_) != 0)
        return 0;
    return static_cast<std::int64_t>(n);
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    if (std::fseek(file_, static_cast<long>(offset), whence) != 0)
        return -1;
    return std::ftell(file_);
}
