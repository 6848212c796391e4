// libnats and libsodium opened at the first call of one of their functions:
// the lobby client is the only user of either, so a run without --lobby maps
// neither of them, nor the OpenSSL and protobuf-c that libnats brings, and
// pays nothing for them at start. Each function the lobby calls is defined
// here under its own name (its declaration in the library's header checks the
// signature) and hands the call to the library's own, looked up once.
#include <dlfcn.h>
#include <nats/nats.h>
#include <sodium.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Gives the library's handle, or null after a line on stderr. RTLD_NOW resolves the library's
// undefined functions at once, so one that cannot be resolved shows as a failed open here, not in
// the middle of a later call. RTLD_LOCAL keeps the library's names out of the lookups of libraries
// loaded later, which is why its functions are fetched through the handle.
void* openLibrary(const char* soname) {
    // Kept open for the rest of the process: the broker's threads run in it.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    // A failed open does not end the process here. The null handle travels on through lookUp, and
    // the first function called on each library decides what it means: sodium_init answers -1,
    // natsOptions_Create answers NATS_ERR.
    if (library == nullptr) {
        // dlerror clears the message as it returns it, so it is called once and its answer kept.
        // It may be null, which %s must not be given.
        const char* why = dlerror();
        std::fprintf(stderr, "sudoku: cannot load %s: %s\n", soname, why != nullptr ? why : "unknown error");
    }
    return library;
}

// The handle is opened on the first call and shared by all the libnats forwarders below.
void* natsLibrary() {
    // A static local is initialised once, even when several threads arrive together; the others
    // wait for the handle. A null is kept as well, so a failed load is reported once and not tried
    // again for the rest of the process.
    static void* const library = openLibrary(SUDOKU_NATS_SONAME);
    return library;
}

void* sodiumLibrary() {
    static void* const library = openLibrary(SUDOKU_SODIUM_SONAME);
    return library;
}

// The library's function, or null when the library or the function is missing.
template <typename Function>
Function lookUp(void* library, const char* name) {
    // The null test must come before dlsym. On Linux a null handle is RTLD_DEFAULT, which searches
    // the whole program instead of one library and could find the forwarder of the same name
    // defined below, which would then end up calling itself.
    return library != nullptr ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

// For every function but the first each client calls (sodium_init,
// natsOptions_Create), which report a missing library as a failure the
// client handles: past those the library is known to be there.
template <typename Function>
Function required(void* library, const char* name) {
    // Null stands for a missing library as well as a missing function, so both end in the message
    // and abort below. For a library that failed to open, openLibrary has already printed the
    // cause.
    const auto function = lookUp<Function>(library, name);
    // Many of the forwarded functions have no way to report a failure. A randombytes_buf that
    // quietly did nothing, for example, would leave sealRandom with a nonce that was never filled,
    // so stopping the process is the only honest answer.
    if (function == nullptr) {
        std::fprintf(stderr, "sudoku: the lobby client's library lacks %s\n", name);
        std::abort();
    }
    // Never null from here on, which is why the forwarders call their pointer without a test.
    return function;
}

}  // namespace

// Defines one forwarder. `library` is the name of natsLibrary or sodiumLibrary, called only while
// the static is initialised, so the lookup happens at the first call and later calls go straight
// through the pointer. For natsMsg_Destroy it yields a function taking `msg` whose static comes
// from looking up "natsMsg_Destroy", followed by `return function(msg);`, which C++ allows for
// void too. `params` and `args` bring their own parentheses, so their commas do not split the
// macro's arguments. Both must list the same parameters in the same order.
#define SUDOKU_FORWARD(library, result, name, params, args)                                      \
    extern "C" result name params {                                                             \
        static const auto function = required<decltype(&name)>(library(), #name);               \
        return function args;                                                                   \
    }

// Written out because the macro would go through required() and abort where the library is absent.
// Here the caller learns of it instead: cryptoReady() turns a negative result into false. It has
// to succeed before any other libsodium forwarder is called, since those abort without the
// library.
extern "C" int sodium_init(void) {
    // The static keeps a null as well, so once the lookup has failed each later call returns -1 at
    // once. A successful one still runs the library's sodium_init on each call, which libsodium
    // allows: it answers 1 when already initialised.
    static const auto function = lookUp<decltype(&sodium_init)>(sodiumLibrary(), "sodium_init");
    // -1 is libsodium's own failure value, so a missing library looks the same to the caller as a
    // failed start.
    return function != nullptr ? function() : -1;
}

// The libnats counterpart of sodium_init: the first call a client makes, and the one that may find
// no library. After a failure for that reason no other libnats function may be called, not even
// natsStatus_GetText or nats_GetLastError to explain the status, because they go through
// required() and would abort. The cause is already on stderr.
extern "C" natsStatus natsOptions_Create(natsOptions** newOpts) {
    static const auto function = lookUp<decltype(&natsOptions_Create)>(natsLibrary(), "natsOptions_Create");
    // Without the library `*newOpts` is left as it was, so the caller must go by the status and
    // not by the pointer.
    return function != nullptr ? function(newOpts) : NATS_ERR;
}

// libsodium
SUDOKU_FORWARD(sodiumLibrary, int, crypto_generichash_final,
               (crypto_generichash_state * state, unsigned char* out, const size_t outlen), (state, out, outlen))
SUDOKU_FORWARD(sodiumLibrary, int, crypto_generichash_init,
               (crypto_generichash_state * state, const unsigned char* key, const size_t keylen, const size_t outlen),
               (state, key, keylen, outlen))
SUDOKU_FORWARD(sodiumLibrary, int, crypto_generichash_update,
               (crypto_generichash_state * state, const unsigned char* in, unsigned long long inlen),
               (state, in, inlen))
SUDOKU_FORWARD(sodiumLibrary, int, crypto_kx_client_session_keys,
               (unsigned char rx[crypto_kx_SESSIONKEYBYTES], unsigned char tx[crypto_kx_SESSIONKEYBYTES],
                const unsigned char client_pk[crypto_kx_PUBLICKEYBYTES],
                const unsigned char client_sk[crypto_kx_SECRETKEYBYTES],
                const unsigned char server_pk[crypto_kx_PUBLICKEYBYTES]),
               (rx, tx, client_pk, client_sk, server_pk))
SUDOKU_FORWARD(sodiumLibrary, int, crypto_kx_server_session_keys,
               (unsigned char rx[crypto_kx_SESSIONKEYBYTES], unsigned char tx[crypto_kx_SESSIONKEYBYTES],
                const unsigned char server_pk[crypto_kx_PUBLICKEYBYTES],
                const unsigned char server_sk[crypto_kx_SECRETKEYBYTES],
                const unsigned char client_pk[crypto_kx_PUBLICKEYBYTES]),
               (rx, tx, server_pk, server_sk, client_pk))
SUDOKU_FORWARD(sodiumLibrary, int, crypto_kx_keypair,
               (unsigned char pk[crypto_kx_PUBLICKEYBYTES], unsigned char sk[crypto_kx_SECRETKEYBYTES]), (pk, sk))
SUDOKU_FORWARD(sodiumLibrary, int, crypto_secretbox_easy,
               (unsigned char* c, const unsigned char* m, unsigned long long mlen, const unsigned char* n,
                const unsigned char* k),
               (c, m, mlen, n, k))
SUDOKU_FORWARD(sodiumLibrary, int, crypto_secretbox_open_easy,
               (unsigned char* m, const unsigned char* c, unsigned long long clen, const unsigned char* n,
                const unsigned char* k),
               (m, c, clen, n, k))
SUDOKU_FORWARD(sodiumLibrary, void, randombytes_buf, (void* const buf, const size_t size), (buf, size))
SUDOKU_FORWARD(sodiumLibrary, uint32_t, randombytes_uniform, (const uint32_t upper_bound), (upper_bound))
SUDOKU_FORWARD(sodiumLibrary, int, sodium_memcmp, (const void* const b1_, const void* const b2_, size_t len),
               (b1_, b2_, len))

// libnats: options and the connection
SUDOKU_FORWARD(natsLibrary, void, natsOptions_Destroy, (natsOptions * opts), (opts))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsOptions_SetAllowReconnect, (natsOptions * opts, bool allow), (opts, allow))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsOptions_SetMaxPingsOut, (natsOptions * opts, int maxPingsOut),
               (opts, maxPingsOut))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsOptions_SetMaxReconnect, (natsOptions * opts, int maxReconnect),
               (opts, maxReconnect))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsOptions_SetName, (natsOptions * opts, const char* name), (opts, name))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsOptions_SetPingInterval, (natsOptions * opts, int64_t interval),
               (opts, interval))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsOptions_SetReconnectBufSize, (natsOptions * opts, int reconnectBufSize),
               (opts, reconnectBufSize))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsOptions_SetReconnectWait, (natsOptions * opts, int64_t reconnectWait),
               (opts, reconnectWait))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsOptions_SetRetryOnFailedConnect,
               (natsOptions * opts, bool retry, natsConnectionHandler connectedCb, void* closure),
               (opts, retry, connectedCb, closure))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsOptions_SetTimeout, (natsOptions * opts, int64_t timeout), (opts, timeout))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsOptions_SetURL, (natsOptions * opts, const char* url), (opts, url))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsConnection_Connect, (natsConnection * *nc, natsOptions* options),
               (nc, options))
SUDOKU_FORWARD(natsLibrary, void, natsConnection_Close, (natsConnection * nc), (nc))
SUDOKU_FORWARD(natsLibrary, void, natsConnection_Destroy, (natsConnection * nc), (nc))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsConnection_FlushTimeout, (natsConnection * nc, int64_t timeout),
               (nc, timeout))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsConnection_GetStats, (natsConnection * nc, natsStatistics* stats),
               (nc, stats))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsConnection_Publish,
               (natsConnection * nc, const char* subj, const void* data, int dataLen), (nc, subj, data, dataLen))
SUDOKU_FORWARD(natsLibrary, natsConnStatus, natsConnection_Status, (natsConnection * nc), (nc))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsConnection_SubscribeSync,
               (natsSubscription * *sub, natsConnection* nc, const char* subject), (sub, nc, subject))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsStatistics_Create, (natsStatistics * *newStats), (newStats))
SUDOKU_FORWARD(natsLibrary, void, natsStatistics_Destroy, (natsStatistics * stats), (stats))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsStatistics_GetCounts,
               (const natsStatistics* stats, uint64_t* inMsgs, uint64_t* inBytes, uint64_t* outMsgs,
                uint64_t* outBytes, uint64_t* reconnects),
               (stats, inMsgs, inBytes, outMsgs, outBytes, reconnects))
SUDOKU_FORWARD(natsLibrary, const char*, natsStatus_GetText, (natsStatus s), (s))
SUDOKU_FORWARD(natsLibrary, const char*, nats_GetLastError, (natsStatus * status), (status))

// libnats: subscriptions and messages
SUDOKU_FORWARD(natsLibrary, void, natsSubscription_Destroy, (natsSubscription * sub), (sub))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsSubscription_NextMsg,
               (natsMsg * *nextMsg, natsSubscription* sub, int64_t timeout), (nextMsg, sub, timeout))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsSubscription_SetPendingLimits,
               (natsSubscription * sub, int msgLimit, int bytesLimit), (sub, msgLimit, bytesLimit))
SUDOKU_FORWARD(natsLibrary, natsStatus, natsSubscription_Unsubscribe, (natsSubscription * sub), (sub))
SUDOKU_FORWARD(natsLibrary, void, natsMsg_Destroy, (natsMsg * msg), (msg))
SUDOKU_FORWARD(natsLibrary, const char*, natsMsg_GetData, (const natsMsg* msg), (msg))
SUDOKU_FORWARD(natsLibrary, int, natsMsg_GetDataLength, (const natsMsg* msg), (msg))

// libnats: JetStream and the key-value bucket
SUDOKU_FORWARD(natsLibrary, natsStatus, natsConnection_JetStream, (jsCtx * *js, natsConnection* nc, jsOptions* opts),
               (js, nc, opts))
SUDOKU_FORWARD(natsLibrary, void, jsCtx_Destroy, (jsCtx * js), (js))
SUDOKU_FORWARD(natsLibrary, natsStatus, jsDirectGetMsgOptions_Init, (jsDirectGetMsgOptions * opts), (opts))
SUDOKU_FORWARD(natsLibrary, natsStatus, js_CreateKeyValue, (kvStore * *new_kv, jsCtx* js, kvConfig* cfg),
               (new_kv, js, cfg))
SUDOKU_FORWARD(natsLibrary, natsStatus, js_DirectGetMsg,
               (natsMsg * *msg, jsCtx* js, const char* stream, jsOptions* opts, jsDirectGetMsgOptions* dgOpts),
               (msg, js, stream, opts, dgOpts))
SUDOKU_FORWARD(natsLibrary, natsStatus, kvConfig_Init, (kvConfig * cfg), (cfg))
SUDOKU_FORWARD(natsLibrary, void, kvEntry_Destroy, (kvEntry * e), (e))
SUDOKU_FORWARD(natsLibrary, uint64_t, kvEntry_Revision, (kvEntry * e), (e))
SUDOKU_FORWARD(natsLibrary, const void*, kvEntry_Value, (kvEntry * e), (e))
SUDOKU_FORWARD(natsLibrary, int, kvEntry_ValueLen, (kvEntry * e), (e))
SUDOKU_FORWARD(natsLibrary, natsStatus, kvStore_Create,
               (uint64_t * rev, kvStore* kv, const char* key, const void* data, int len), (rev, kv, key, data, len))
SUDOKU_FORWARD(natsLibrary, void, kvStore_Destroy, (kvStore * kv), (kv))
SUDOKU_FORWARD(natsLibrary, natsStatus, kvStore_Get, (kvEntry * *new_entry, kvStore* kv, const char* key),
               (new_entry, kv, key))
SUDOKU_FORWARD(natsLibrary, natsStatus, kvStore_Update,
               (uint64_t * rev, kvStore* kv, const char* key, const void* data, int len, uint64_t last),
               (rev, kv, key, data, len, last))
