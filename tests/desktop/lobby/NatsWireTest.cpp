// The NATS text protocol as the page's lobby client writes and reads it: what
// it writes, byte for byte as the broker expects it, and what it makes of
// the broker's stream, however it is cut, and of streams that break the
// protocol.
#include <gtest/gtest.h>

#include <string>

#include "lobby/NatsWire.h"
#include "lobby/TextBroker.h"

namespace {

using namespace lobby::natswire;

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(NatsWrite, ClientLinesAreTheProtocolsOwn) {
    const Bytes payload = bytes("ab");
    EXPECT_EQ(text(publish("lobby.p.x", "", payload)), "PUB lobby.p.x 2\r\nab\r\n");
    EXPECT_EQ(text(publish("$KV.lobby.w.x", "_INBOX.a.1", {})), "PUB $KV.lobby.w.x _INBOX.a.1 0\r\n\r\n");
    EXPECT_EQ(text(publish("$KV.lobby.w.x", "_INBOX.a.2", payload, {{"Nats-Expected-Last-Subject-Sequence", "0"}})),
              "HPUB $KV.lobby.w.x _INBOX.a.2 52 54\r\nNATS/1.0\r\nNats-Expected-Last-Subject-Sequence: 0\r\n\r\nab\r\n");
    EXPECT_EQ(text(subscribe("_INBOX.a.*", 1)), "SUB _INBOX.a.* 1\r\n");
    EXPECT_EQ(text(unsubscribe(7)), "UNSUB 7\r\n");
    EXPECT_EQ(text(ping()), "PING\r\n");
    EXPECT_EQ(text(pong()), "PONG\r\n");
    const std::string hello = text(connect({"sudoku", "player", "p\"w"}));
    EXPECT_EQ(hello.rfind("CONNECT {", 0), 0u);
    EXPECT_NE(hello.find(R"("headers":true)"), std::string::npos);
    EXPECT_NE(hello.find(R"("user":"player","pass":"p\"w"})"), std::string::npos);
    EXPECT_EQ(hello.substr(hello.size() - 2), "\r\n");
    EXPECT_EQ(text(connect({"sudoku", "", ""})).find("user"), std::string::npos);
}

TEST(NatsWrite, SubjectsAreCheckedBeforeTheyAreWritten) {
    const std::pair<const char*, bool> cases[] = {
        {"lobby.p.ab12", true}, {"$KV.lobby.c.00ff", true}, {"_INBOX.x.*", true}, {"", false},
        {"a b", false},         {"a..b", false},            {".a", false},        {"a.", false},
        {"a\r\nPUB x", false},  {"caf\xc3\xa9", false},
    };
    for (const auto& [subject, valid] : cases) EXPECT_EQ(validSubject(subject), valid) << subject;
    EXPECT_FALSE(validSubject(std::string(256, 'a')));
}

const std::string kStream =
    "INFO {\"server_id\":\"x\",\"headers\":true}\r\n"
    "+OK\r\n"
    "PING\r\n"
    "MSG lobby.p.ab 2 5\r\nhello\r\n"
    "MSG _INBOX.a.1 1 _INBOX.b 0\r\n\r\n"
    "HMSG _INBOX.a.2 1 34 34\r\nNATS/1.0 404 Message Not Found\r\n\r\n\r\n"
    "HMSG _INBOX.a.3 1 82 84\r\nNATS/1.0\r\nNats-Stream: KV_lobby\r\nNats-Subject: $KV.lobby.w.x\r\n"
    "Nats-Sequence: 7\r\n\r\nab\r\n"
    "pong\r\n"
    "-ERR 'Permissions Violation for Publish to \"x\"'\r\n";

void expectStream(const std::vector<Event>& events) {
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0].kind, Event::Kind::Info);
    EXPECT_EQ(events[0].text, "{\"server_id\":\"x\",\"headers\":true}");
    EXPECT_EQ(events[1].kind, Event::Kind::Ok);
    EXPECT_EQ(events[2].kind, Event::Kind::Ping);
    EXPECT_EQ(events[3].message.subject, "lobby.p.ab");
    EXPECT_EQ(events[3].message.sid, 2u);
    EXPECT_EQ(text(events[3].message.payload), "hello");
    EXPECT_FALSE(events[3].message.hasHeaders);
    EXPECT_EQ(events[4].message.reply, "_INBOX.b");
    EXPECT_TRUE(events[4].message.payload.empty());
    EXPECT_EQ(events[5].message.status, 404);
    EXPECT_EQ(events[5].message.statusText, "Message Not Found");
    EXPECT_TRUE(events[5].message.payload.empty());
    const Message& got = events[6].message;
    EXPECT_TRUE(got.hasHeaders);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.header("nats-sequence"), "7");
    EXPECT_EQ(got.header("Nats-Subject"), "$KV.lobby.w.x");
    EXPECT_FALSE(got.header("KV-Operation"));
    EXPECT_EQ(text(got.payload), "ab");
    EXPECT_EQ(events[7].kind, Event::Kind::Pong);
    EXPECT_EQ(events[8].kind, Event::Kind::Error);
    EXPECT_EQ(events[8].text, "Permissions Violation for Publish to \"x\"");
}

TEST(NatsRead, TheSameEventsHoweverTheStreamIsCut) {
    for (const std::size_t piece : {kStream.size(), std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}}) {
        Reader reader;
        std::vector<Event> events;
        for (std::size_t at = 0; at < kStream.size(); at += piece) {
            reader.feed(bytes(std::string_view(kStream).substr(at, piece)));
            while (auto event = reader.next()) events.push_back(std::move(*event));
        }
        EXPECT_FALSE(reader.failed()) << reader.failure();
        EXPECT_EQ(reader.buffered(), 0u);
        expectStream(events);
    }
}

TEST(NatsRead, AStreamThatBreaksTheProtocolStopsTheReader) {
    const char* cases[] = {
        "HELLO\r\n",
        "PING now\r\n",
        "MSG a 1\r\n",
        "MSG a x 1\r\nb\r\n",
        "MSG a 1 -1\r\n",
        "MSG a 1 2\r\nabcd\r\n",
        "MSG a..b 1 0\r\n\r\n",
        "MSG a 1 r e 2\r\n",
        "HMSG a 1 5 3\r\n",
        "HMSG a 1 4 4\r\nXXXX\r\n",
        "HMSG a 1 14 14\r\nNATS/1.0 abc\r\n\r\n\r\n",
        "HMSG a 1 22 22\r\nNATS/1.0\r\nno colon\r\n\r\n\r\n",
        "MSG a 1 99999999\r\n",
        "MSG a 1 99999999999999999999\r\n",
    };
    for (const char* stream : cases) {
        Reader reader;
        reader.feed(bytes(stream));
        while (reader.next()) {
        }
        EXPECT_TRUE(reader.failed()) << stream;
        // And stays stopped, whatever follows.
        reader.feed(bytes("PING\r\n"));
        EXPECT_FALSE(reader.next()) << stream;
    }
    Reader endless;
    endless.feed(Bytes(kMaxLine + 1, 'A'));
    EXPECT_FALSE(endless.next());
    EXPECT_TRUE(endless.failed());
}

TEST(NatsRead, AMessageWaitsForItsLastByte) {
    Reader reader;
    const std::string message = "MSG a 1 3\r\nabc\r\n";
    reader.feed(bytes(message.substr(0, message.size() - 1)));
    EXPECT_FALSE(reader.next());
    EXPECT_FALSE(reader.failed());
    reader.feed(bytes("\n"));
    const auto event = reader.next();
    ASSERT_TRUE(event);
    EXPECT_EQ(text(event->message.payload), "abc");
}

TEST(JetStreamAnswers, AcknowledgementsGiveTheirSequenceAndErrorsNone) {
    const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
        {R"({"stream":"KV_lobby","seq":12})", 12},
        {R"({"stream":"KV_lobby", "seq": 3, "duplicate":true})", 3},
        {R"({"error":{"code":400,"err_code":10071,"description":"wrong last sequence: 5"},"stream":"KV_lobby","seq":0})",
         std::nullopt},
        {R"({"stream":"KV_lobby"})", std::nullopt},
        {R"({"stream":"KV_lobby","seq":99999999999999999999})", std::nullopt},
        {R"({"seq":4})", std::nullopt},
        {"", std::nullopt},
        {"seq", std::nullopt},
    };
    for (const auto& [json, seq] : cases) EXPECT_EQ(lobby::ackSequence(json), seq) << json;
    EXPECT_FALSE(lobby::apiError(R"({"type":"io.nats.jetstream.api.v1.stream_create_response","config":{}})"));
    EXPECT_TRUE(lobby::apiError(R"({"error":{"code":500}})"));
    EXPECT_TRUE(lobby::apiError(""));
}

}  // namespace
