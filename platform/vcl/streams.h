// Byte streams: the abstract stream, a memory stream and a file stream.
#pragma once

#include "platform/vcl/system.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position.
class TStream : public TObject {
public:
    // Bytes read or written, fewer at the end or on failure.
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    // The new position.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    std::int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(std::int64_t position) { Seek(position, soBeginning); }
    virtual std::int64_t Size();
    // EReadError unless every byte is read; EWriteError unless every byte is
    // written.
    void ReadBuffer(void* buffer, std::int64_t count);
    void WriteBuffer(const void* buffer, std::int64_t count);
    // Copies count bytes (0: the whole source from its start); the count.
    std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

// A stream in memory that grows as it is written.
class TMemoryStream : public TStream {
public:
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(data_.size()); }

    const std::uint8_t* Memory() const { return data_.data(); }
    const std::vector<std::uint8_t>& Bytes() const { return data_; }
    void SetSize(std::int64_t size);
    void Clear();
    // EFCreateError or EFOpenError when the file cannot be made or opened.
    void SaveToFile(const std::wstring& file_name);
    void LoadFromFile(const std::wstring& file_name);

private:
    std::vector<std::uint8_t> data_;
    std::int64_t position_ = 0;
};

// Open modes of TFileStream.
constexpr unsigned fmCreate = 0xFF00;
constexpr unsigned fmOpenRead = 0x0000;
constexpr unsigned fmOpenWrite = 0x0001;
constexpr unsigned fmOpenReadWrite = 0x0002;
constexpr unsigned fmShareExclusive = 0x0010;
constexpr unsigned fmShareDenyWrite = 0x0020;
constexpr unsigned fmShareDenyNone = 0x0040;

// A stream on a file. EFCreateError when fmCreate cannot make the file,
// EFOpenError when it cannot be opened; EWriteError when a write fails.
class TFileStream : public TStream {
public:
    TFileStream(const std::wstring& file_name, unsigned mode);
    ~TFileStream() override;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    const std::wstring& FileName() const { return file_name_; }

private:
    std::wstring file_name_;
    std::FILE* file_ = nullptr;
};

// A wide file name as the file system's bytes (UTF-8).
std::string FileNameToNative(const std::wstring& file_name);
