#include "archive.h"

#include "textcodec.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

namespace {

constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000;
constexpr std::uint32_t kMaxMapCount = 0x3FFFFFFE;
constexpr std::size_t kMaxClassNameLength = 64;

} // namespace

ClassRegistry::ClassRegistry(std::initializer_list<const CRuntimeClass*> classes) : m_classes(classes) {}

void ClassRegistry::Add(const CRuntimeClass& cls)
{
    if (!Find(cls.className))
        m_classes.push_back(&cls);
}

void ClassRegistry::Add(const ClassRegistry& other)
{
    for (const CRuntimeClass* cls : other.m_classes)
        Add(*cls);
}

const CRuntimeClass* ClassRegistry::Find(std::string_view className) const
{
    auto it = std::find_if(m_classes.begin(), m_classes.end(),
                           [&](const CRuntimeClass* cls) { return cls->className == className; });
    return it == m_classes.end() ? nullptr : *it;
}

ArchiveError::ArchiveError(Cause cause, const std::string& detail)
    : std::runtime_error(detail.empty() ? CauseName(cause) : std::string(CauseName(cause)) + ": " + detail),
      m_cause(cause)
{
}

const char* ArchiveError::CauseName(Cause cause)
{
    switch (cause) {
    case Cause::Generic:
        return "corrupt archive";
    case Cause::ReadOnly:
        return "archive opened for loading cannot be written";
    case Cause::WriteOnly:
        return "archive opened for storing cannot be read";
    case Cause::EndOfFile:
        return "unexpected end of file";
    case Cause::BadIndex:
        return "bad object index";
    case Cause::BadClass:
        return "bad class";
    case Cause::BadSchema:
        return "bad schema";
    }
    return "archive error";
}

CArchive::CArchive(const ClassRegistry& registry) : m_registry(registry), m_storing(true) {}

CArchive::CArchive(std::span<const std::uint8_t> bytes, const ClassRegistry& registry)
    : m_registry(registry), m_storing(false), m_in(bytes)
{
    m_loaded.emplace_back(); // index 0: the null reference
}

void CArchive::RequireStoring() const
{
    if (!m_storing)
        throw ArchiveError(ArchiveError::Cause::ReadOnly);
}

void CArchive::RequireLoading() const
{
    if (m_storing)
        throw ArchiveError(ArchiveError::Cause::WriteOnly);
}

void CArchive::Put(const void* data, std::size_t size)
{
    RequireStoring();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_out.insert(m_out.end(), bytes, bytes + size);
}

void CArchive::Take(void* data, std::size_t size)
{
    RequireLoading();
    if (Remaining() < size)
        throw ArchiveError(ArchiveError::Cause::EndOfFile);
    std::memcpy(data, m_in.data() + m_pos, size);
    m_pos += size;
}

namespace {

// Little-endian whatever the host is.
template <class U> std::array<std::uint8_t, sizeof(U)> ToLittleEndian(U value)
{
    std::array<std::uint8_t, sizeof(U)> bytes{};
    for (std::size_t i = 0; i < sizeof(U); ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

template <class U> U FromLittleEndian(const std::array<std::uint8_t, sizeof(U)>& bytes)
{
    U value = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i)
        value |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
    return value;
}

} // namespace

CArchive& CArchive::operator<<(std::uint8_t v)
{
    Put(&v, 1);
    return *this;
}

CArchive& CArchive::operator<<(bool v)
{
    return *this << static_cast<std::uint8_t>(v ? 1 : 0);
}

CArchive& CArchive::operator<<(std::uint16_t v)
{
    const auto bytes = ToLittleEndian(v);
    Put(bytes.data(), bytes.size());
    return *this;
}

CArchive& CArchive::operator<<(std::int16_t v)
{
    return *this << static_cast<std::uint16_t>(v);
}

CArchive& CArchive::operator<<(std::uint32_t v)
{
    const auto bytes = ToLittleEndian(v);
    Put(bytes.data(), bytes.size());
    return *this;
}

CArchive& CArchive::operator<<(std::int32_t v)
{
    return *this << static_cast<std::uint32_t>(v);
}

CArchive& CArchive::operator<<(std::uint64_t v)
{
    const auto bytes = ToLittleEndian(v);
    Put(bytes.data(), bytes.size());
    return *this;
}

CArchive& CArchive::operator<<(std::int64_t v)
{
    return *this << static_cast<std::uint64_t>(v);
}

CArchive& CArchive::operator<<(std::u16string_view v)
{
    // Always the wide form: the FF FE FF marker, then the length in the shortest prefix.
    *this << std::uint8_t(0xFF) << std::uint16_t(0xFFFE);
    const std::uint64_t length = v.size();
    if (length < 0xFF) {
        *this << static_cast<std::uint8_t>(length);
    } else {
        *this << std::uint8_t(0xFF);
        if (length < 0xFFFE) {
            *this << static_cast<std::uint16_t>(length);
        } else {
            *this << std::uint16_t(0xFFFF);
            if (length < 0xFFFFFFFF) {
                *this << static_cast<std::uint32_t>(length);
            } else {
                *this << std::uint32_t(0xFFFFFFFF) << length;
            }
        }
    }
    for (char16_t c : v)
        *this << static_cast<std::uint16_t>(c);
    return *this;
}

CArchive& CArchive::operator>>(std::uint8_t& v)
{
    Take(&v, 1);
    return *this;
}

CArchive& CArchive::operator>>(bool& v)
{
    std::uint8_t byte = 0;
    *this >> byte;
    v = byte != 0;
    return *this;
}

CArchive& CArchive::operator>>(std::uint16_t& v)
{
    std::array<std::uint8_t, 2> bytes{};
    Take(bytes.data(), bytes.size());
    v = FromLittleEndian<std::uint16_t>(bytes);
    return *this;
}

CArchive& CArchive::operator>>(std::int16_t& v)
{
    std::uint16_t u = 0;
    *this >> u;
    v = static_cast<std::int16_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(std::uint32_t& v)
{
    std::array<std::uint8_t, 4> bytes{};
    Take(bytes.data(), bytes.size());
    v = FromLittleEndian<std::uint32_t>(bytes);
    return *this;
}

CArchive& CArchive::operator>>(std::int32_t& v)
{
    std::uint32_t u = 0;
    *this >> u;
    v = static_cast<std::int32_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(std::uint64_t& v)
{
    std::array<std::uint8_t, 8> bytes{};
    Take(bytes.data(), bytes.size());
    v = FromLittleEndian<std::uint64_t>(bytes);
    return *this;
}

CArchive& CArchive::operator>>(std::int64_t& v)
{
    std::uint64_t u = 0;
    *this >> u;
    v = static_cast<std::int64_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(std::u16string& v)
{
    // A length prefix that is not preceded by the FF FE FF marker belongs to an 8-bit string.
    // After the marker the prefix starts again, and there a WORD FFFE is a plain length.
    bool wide = false;
    std::uint64_t length = 0;
    std::uint8_t byteLength = 0;
    std::uint16_t wordLength = 0;
    *this >> byteLength;
    if (byteLength < 0xFF) {
        length = byteLength;
    } else {
        *this >> wordLength;
        if (wordLength == 0xFFFE) {
            wide = true;
            *this >> byteLength;
            if (byteLength < 0xFF)
                length = byteLength;
            else
                *this >> wordLength;
        }
        if (byteLength == 0xFF) {
            if (wordLength < 0xFFFF) {
                length = wordLength;
            } else {
                std::uint32_t dwordLength = 0;
                *this >> dwordLength;
                if (dwordLength < 0xFFFFFFFF) {
                    length = dwordLength;
                } else {
                    std::uint64_t longLength = 0;
                    *this >> longLength;
                    if (longLength > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                        throw ArchiveError(ArchiveError::Cause::Generic, "string length out of range");
                    length = longLength;
                }
            }
        }
    }

    const std::uint64_t byteCount = wide ? length * 2 : length;
    if (byteCount > Remaining())
        throw ArchiveError(ArchiveError::Cause::EndOfFile, "string longer than the rest of the file");

    const std::uint8_t* data = m_in.data() + m_pos;
    if (wide) {
        v.resize(static_cast<std::size_t>(length));
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    } else {
        v = FromCodePage1250(
            std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)));
    }
    m_pos += static_cast<std::size_t>(byteCount);
    return *this;
}

std::size_t CArchive::ReadCount(std::int32_t count, std::size_t elementSize) const
{
    if (count < 0)
        throw ArchiveError(ArchiveError::Cause::Generic, "negative element count");
    const auto n = static_cast<std::size_t>(count);
    if (elementSize != 0 && n > Remaining() / elementSize)
        throw ArchiveError(ArchiveError::Cause::EndOfFile, "count larger than the rest of the file");
    return n;
}

std::uint32_t CArchive::NextIndex()
{
    const std::uint32_t index = m_storing ? m_storedCount : static_cast<std::uint32_t>(m_loaded.size());
    if (index >= kMaxMapCount)
        throw ArchiveError(ArchiveError::Cause::BadIndex, "too many objects");
    return index;
}

void CArchive::WriteTag(std::uint32_t index, bool isClass)
{
    if (index < kBigObjectTag) {
        *this << static_cast<std::uint16_t>(isClass ? (kClassTag | index) : index);
    } else {
        *this << kBigObjectTag << (isClass ? (kBigClassTag | index) : index);
    }
}

void CArchive::WriteClass(const CRuntimeClass& cls)
{
    RequireStoring();
    if (auto it = m_stored.find(&cls); it != m_stored.end()) {
        WriteTag(it->second, true);
        return;
    }
    *this << kNewClassTag << cls.schema << static_cast<std::uint16_t>(cls.className.size());
    Put(cls.className.data(), cls.className.size());
    m_stored.emplace(&cls, NextIndex());
    ++m_storedCount;
}

void CArchive::WriteObject(const CObject* object)
{
    RequireStoring();
    if (!object) {
        *this << kNullTag;
        return;
    }
    if (auto it = m_stored.find(object); it != m_stored.end()) {
        WriteTag(it->second, false);
        return;
    }
    WriteClass(object->GetRuntimeClass());
    m_stored.emplace(object, NextIndex());
    ++m_storedCount;
    // Serialize only reads the object when storing; the cast lets one function serve both ways.
    const_cast<CObject*>(object)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected, std::uint32_t* objectIndex)
{
    RequireLoading();
    std::uint16_t tag = 0;
    *this >> tag;

    std::uint32_t fullTag = 0;
    if (tag == kBigObjectTag) {
        *this >> fullTag;
    } else {
        fullTag = (static_cast<std::uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);
    }

    if (tag != kNewClassTag && !(fullTag & kBigClassTag)) {
        // Not a class at all: the null reference or an object back-reference.
        if (!objectIndex)
            throw ArchiveError(ArchiveError::Cause::BadIndex, "object reference where a class was expected");
        *objectIndex = fullTag;
        return nullptr;
    }

    const CRuntimeClass* cls = nullptr;
    if (tag == kNewClassTag) {
        std::uint16_t schema = 0;
        std::uint16_t nameLength = 0;
        *this >> schema >> nameLength;
        if (nameLength >= kMaxClassNameLength)
            throw ArchiveError(ArchiveError::Cause::BadClass, "class name too long");
        std::string name(nameLength, '\0');
        Take(name.data(), name.size());
        cls = m_registry.Find(name);
        if (!cls)
            throw ArchiveError(ArchiveError::Cause::BadClass, "unknown class " + name);
        if (schema != cls->schema)
            throw ArchiveError(ArchiveError::Cause::BadSchema,
                               "class " + name + " with schema " + std::to_string(schema));
        m_loaded.push_back(LoadedEntry{cls, false, nullptr});
        NextIndex(); // fails once too many entries are recorded
    } else {
        const std::uint32_t index = fullTag & ~kBigClassTag;
        if (index == 0 || index >= m_loaded.size() || m_loaded[index].isObject)
            throw ArchiveError(ArchiveError::Cause::BadIndex,
                               "class back-reference " + std::to_string(index));
        cls = m_loaded[index].cls;
    }

    // Only the exact class is accepted, as the classic reader does for the system's classes.
    if (expected && cls != expected)
        throw ArchiveError(ArchiveError::Cause::BadClass, std::string(cls->className) + " where " +
                                                              std::string(expected->className) +
                                                              " was expected");
    return cls;
}

const CRuntimeClass* CArchive::ReadObjectTag(const CRuntimeClass* expected, LoadedEntry** backReference)
{
    *backReference = nullptr;
    std::uint32_t objectIndex = 0;
    const CRuntimeClass* cls = ReadClass(expected, &objectIndex);
    if (cls)
        return cls;
    if (objectIndex == 0)
        return nullptr;
    if (objectIndex >= m_loaded.size() || !m_loaded[objectIndex].isObject)
        throw ArchiveError(ArchiveError::Cause::BadIndex,
                           "object back-reference " + std::to_string(objectIndex));
    LoadedEntry& entry = m_loaded[objectIndex];
    if (expected && entry.cls != expected)
        throw ArchiveError(ArchiveError::Cause::BadClass, "back-reference to an object of another class");
    *backReference = &entry;
    return nullptr;
}

std::unique_ptr<CObject> CArchive::ReadOwnedObject(const CRuntimeClass& expected)
{
    LoadedEntry* backReference = nullptr;
    const CRuntimeClass* cls = ReadObjectTag(&expected, &backReference);
    if (backReference)
        throw ArchiveError(ArchiveError::Cause::BadIndex,
                           "an object that is owned once is referred to again");
    if (!cls)
        return nullptr;
    std::unique_ptr<CObject> object = cls->createObject();
    NextIndex();
    m_loaded.push_back(LoadedEntry{cls, true, nullptr});
    object->Serialize(*this);
    return object;
}

std::shared_ptr<CObject> CArchive::ReadSharedObject(const CRuntimeClass* expected)
{
    LoadedEntry* backReference = nullptr;
    const CRuntimeClass* cls = ReadObjectTag(expected, &backReference);
    if (backReference) {
        if (!backReference->shared)
            throw ArchiveError(ArchiveError::Cause::BadIndex,
                               "an object that is owned once is referred to again");
        return backReference->shared;
    }
    if (!cls)
        return nullptr;
    std::shared_ptr<CObject> object = cls->createObject();
    NextIndex();
    m_loaded.push_back(LoadedEntry{cls, true, object});
    object->Serialize(*this);
    return object;
}

std::string PathToUtf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open file " + path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("cannot read file " + path);
    return bytes;
}

bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes, FileAccess access)
{
    return !WriteFileDurably(std::filesystem::u8path(path), bytes, access);
}
