#pragma once

// Readable JSON views of the system's objects, for the command-line tools.

#include "model/petrinet.h"
#include "questions/question.h"
#include "questions/test.h"
#include "server/user.h"

#include <nlohmann/json.hpp>

nlohmann::json ToJson(const CPNPetriNet& net);
nlohmann::json ToJson(const CPNQuestion& question);
nlohmann::json ToJson(const CPNTest& test);
nlohmann::json ToJson(const CPNUser& user, bool showPassword);
