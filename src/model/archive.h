#pragma once

// The object archive: the little-endian byte stream in which every file of the system is written,
// with typed primitives, length-prefixed strings and polymorphic objects tagged by class records
// and back-references. Files written here are interchangeable with those of the classic programs.

#include "durablefile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CArchive;
class CObject;

// What a class tells the archive about itself: the name in its class record, its schema number
// and the loading constructor that makes an empty object for Serialize to fill.
struct CRuntimeClass
{
    std::string_view className;
    std::uint16_t schema;
    std::unique_ptr<CObject> (*createObject)();
};

// Root of every class that can be written with WriteObject.
class CObject
{
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass& GetRuntimeClass() const = 0;
    virtual void Serialize(CArchive& ar) = 0;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// The classes an archive may create from a class record, looked up by name.
class ClassRegistry
{
public:
    ClassRegistry() = default;
    ClassRegistry(std::initializer_list<const CRuntimeClass*> classes);

    void Add(const CRuntimeClass& cls);
    void Add(const ClassRegistry& other);
    const CRuntimeClass* Find(std::string_view className) const;

private:
    std::vector<const CRuntimeClass*> m_classes;
};

class ArchiveError : public std::runtime_error
{
public:
    enum class Cause
    {
        Generic,   // corrupt data that fits none of the causes below
        ReadOnly,  // writing to an archive opened for loading
        WriteOnly, // reading from an archive opened for storing
        EndOfFile,
        BadIndex,
        BadClass,
        BadSchema,
    };

    ArchiveError(Cause cause, const std::string& detail = {});
    Cause cause() const { return m_cause; }
    static const char* CauseName(Cause cause);

private:
    Cause m_cause;
};

class CArchive
{
public:
    // Opens an archive for storing; the bytes written are taken with Bytes().
    explicit CArchive(const ClassRegistry& registry);
    // Opens an archive for loading from bytes that must outlive it.
    CArchive(std::span<const std::uint8_t> bytes, const ClassRegistry& registry);

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    const std::vector<std::uint8_t>& Bytes() const { return m_out; }
    std::size_t Remaining() const { return m_in.size() - m_pos; }
    bool AtEnd() const { return Remaining() == 0; }

    CArchive& operator<<(std::uint8_t v);
    CArchive& operator<<(bool v);
    CArchive& operator<<(std::uint16_t v);
    CArchive& operator<<(std::int16_t v);
    CArchive& operator<<(std::uint32_t v);
    CArchive& operator<<(std::int32_t v);
    CArchive& operator<<(std::uint64_t v);
    CArchive& operator<<(std::int64_t v);
    CArchive& operator<<(std::u16string_view v);
    CArchive& operator<<(const std::u16string& v) { return *this << std::u16string_view(v); }

    CArchive& operator>>(std::uint8_t& v);
    CArchive& operator>>(bool& v);
    CArchive& operator>>(std::uint16_t& v);
    CArchive& operator>>(std::int16_t& v);
    CArchive& operator>>(std::uint32_t& v);
    CArchive& operator>>(std::int32_t& v);
    CArchive& operator>>(std::uint64_t& v);
    CArchive& operator>>(std::int64_t& v);
    CArchive& operator>>(std::u16string& v);

    // Writes the null tag, a back-reference, or a class record (or class back-reference)
    // followed by the object's body.
    void WriteObject(const CObject* object);

    // Reads an object that the caller will own alone. The object must be of exactly the
    // expected class; the null reference gives null. A back-reference is refused (bad index):
    // an object owned in one place cannot be owned in a second one.
    template <class T> std::unique_ptr<T> ReadOwned()
    {
        std::unique_ptr<CObject> object = ReadOwnedObject(T::RuntimeClass());
        return std::unique_ptr<T>(static_cast<T*>(object.release()));
    }

    // Reads an object that may be shared: a back-reference gives the object read before.
    template <class T> std::shared_ptr<T> ReadShared()
    {
        return std::static_pointer_cast<T>(ReadSharedObject(&T::RuntimeClass()));
    }

    // Counts for arrays read from the stream: each element takes at least elementSize bytes,
    // so a count the remaining bytes cannot hold is an end-of-file error before anything is
    // allocated. A negative count is corrupt data.
    std::size_t ReadCount(std::int32_t count, std::size_t elementSize) const;

    // The class-record half of WriteObject/ReadObject.
    void WriteClass(const CRuntimeClass& cls);
    const CRuntimeClass* ReadClass(const CRuntimeClass* expected, std::uint32_t* objectIndex);

private:
    struct LoadedEntry
    {
        const CRuntimeClass* cls = nullptr; // the class recorded, or the class of the object
        bool isObject = false;
        // Set when the object may be referred to again; an owned object is never looked at
        // after it is handed out, since its owner may already have destroyed it.
        std::shared_ptr<CObject> shared;
    };

    void Put(const void* data, std::size_t size);
    void Take(void* data, std::size_t size);
    void RequireStoring() const;
    void RequireLoading() const;
    void WriteTag(std::uint32_t index, bool isClass);
    std::uint32_t NextIndex();

    std::unique_ptr<CObject> ReadOwnedObject(const CRuntimeClass& expected);
    std::shared_ptr<CObject> ReadSharedObject(const CRuntimeClass* expected);
    // Reads the tag; returns the class of a new object (its index reserved in m_loaded) or
    // null for the null reference; a back-reference is returned through backReference.
    const CRuntimeClass* ReadObjectTag(const CRuntimeClass* expected, LoadedEntry** backReference);

    const ClassRegistry& m_registry;
    bool m_storing;
    std::vector<std::uint8_t> m_out;
    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;

    // Storing: the index of every class and object written so far.
    std::unordered_map<const void*, std::uint32_t> m_stored;
    std::uint32_t m_storedCount = 1; // index 0 is the null reference
    // Loading: entry i is what index i stands for (entry 0 is the null reference).
    std::vector<LoadedEntry> m_loaded;
};

// A path as the UTF-8 text that ReadFileBytes and WriteFileBytes take.
std::string PathToUtf8(const std::filesystem::path& path);
// Reads a whole file; throws std::runtime_error naming the file when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
// Writes a whole file durably (see durablefile.h): a failed write leaves the old file as it was;
// returns false when the file cannot be written.
bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                    FileAccess access = FileAccess::Default);
