// Connections a browser or a host's pool keeps open between requests do not
// keep the sandbox from answering anyone else.

#include <gtest/gtest.h>

#include <httplib.h>
#include <memory>
#include <vector>

#include "examples/sandbox/SandboxServer.h"

namespace zidedova::sandbox {
namespace {

TEST(SandboxIdleConnections, ARequestIsAnsweredWhileOthersKeepTheirConnectionsOpen) {
    auto data = SandboxData::load(SandboxData::defaultDirectory());
    ASSERT_TRUE(data);
    SandboxServer server(std::move(*data));
    ASSERT_TRUE(server.start(0));
    const char* path = "/zidedova-api/api/merchant/info?accountNumber=sandbox-merchant";

    for (size_t idle : {8u, 16u}) {
        SCOPED_TRACE(idle);
        std::vector<std::unique_ptr<httplib::Client>> pool;
        for (size_t i = 0; i < idle; ++i) {
            auto client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
            client->set_keep_alive(true);
            auto reply = client->Get(path);
            ASSERT_TRUE(reply);
            pool.push_back(std::move(client));  // its connection stays open, idle
        }
        // Well within the time an idle connection may be kept: the request is
        // answered now, not once the others are let go.
        httplib::Client other("127.0.0.1", server.port());
        other.set_connection_timeout(2);
        other.set_read_timeout(2);
        auto reply = other.Get(path);
        ASSERT_TRUE(reply) << httplib::to_string(reply.error());
        EXPECT_EQ(reply->status, 200);
        // The pooled connections still serve their own next requests.
        auto again = pool.front()->Get(path);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 200);
    }
}

}  // namespace
}  // namespace zidedova::sandbox
