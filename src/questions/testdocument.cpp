#include "testdocument.h"

#include <exception>

const ClassRegistry& QuestionClasses()
{
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        r.Add(NetClasses());
        r.Add(CPNQuestion::RuntimeClass());
        r.Add(CPNTest::RuntimeClass());
        return r;
    }();
    return registry;
}

TestDocument ReadTestDocument(std::span<const std::uint8_t> bytes)
{
    CArchive ar(bytes, QuestionClasses());
    TestDocument document;
    ar >> document.connectionCheck;
    document.test = ar.ReadOwned<CPNTest>();
    return document;
}

std::vector<std::uint8_t> WriteTestDocument(bool connectionCheck, const CPNTest* test)
{
    CArchive ar(QuestionClasses());
    ar << connectionCheck;
    ar.WriteObject(test);
    return ar.Bytes();
}

std::unique_ptr<CPNTest> ReadTestOrNull(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return nullptr;
    try {
        return ReadTestDocument(bytes).test;
    } catch (const std::exception&) {
        return nullptr;
    }
}
