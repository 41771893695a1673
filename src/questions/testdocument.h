#pragma once

// The test document (.Ovnt) the workbench saves and the server hands out: one byte for the
// editor's connection check, then a CPNTest reference or the null reference.

#include "model/archive.h"
#include "test.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct TestDocument
{
    bool connectionCheck = false;
    std::unique_ptr<CPNTest> test; // null when the document holds no test
};

// The classes a test document, a question pool or a test database may hold.
const ClassRegistry& QuestionClasses();

// Throws ArchiveError when the bytes are not a whole test document.
TestDocument ReadTestDocument(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> WriteTestDocument(bool connectionCheck, const CPNTest* test);
// The test of a document, its questions in the order of the file; null for bytes that are no
// whole test document (an upload, a file of the served folder) or a document without a test.
std::unique_ptr<CPNTest> ReadTestOrNull(std::span<const std::uint8_t> bytes);
