#pragma once
// How the central request hands a finished transfer on: validation,
// serialisation and reply handler follow from the route. Defined beside the
// handlers (ApiManager.cpp), so that the base class needs nothing of its subclass.

#include "zidedova/core/BaseApiManager.h"

namespace zidedova {

enum class ReplyRoute { json, text, deletion };

// On the main queue, once the transfer is over (or failed before it began).
void handOverReply(ReplyRoute route, const net::Request& request, net::Response response,
                   const ApiCompletion& completion);

}  // namespace zidedova
