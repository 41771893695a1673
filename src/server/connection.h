#pragma once

// One connection of the file service from greeting to close: it reads command lines, parses
// them, hands them to the request handler and replies; the transfers it runs are bounded in
// time and rate so that a slow or silent client cannot hold it.

#include "fileservice.h"

#include <asio.hpp>

#include <memory>

void RunConnection(std::shared_ptr<FileService::State> state, asio::ip::tcp::socket& socket);
