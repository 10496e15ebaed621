// libcurl's functions as the transfers call them, each resolving its
// library entry on first use, so that a program that fetches nothing never
// loads libcurl and the libraries it needs (TLS, GSSAPI, LDAP, ...).
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "core/app/ModuleLoader.h"

#include <cstdarg>

namespace {
constexpr char kCurl[] = "libcurl.so.4";
} // namespace

#define LEXO_ON_USE(ret, name, params, args) LEXO_SYSTEM_FUNCTION(kCurl, ret, name, params, args)

LEXO_ON_USE(CURLcode, curl_global_init, (long flags), (flags))
LEXO_ON_USE(CURL*, curl_easy_init, (void), ())
LEXO_ON_USE(void, curl_easy_cleanup, (CURL * curl), (curl))
LEXO_ON_USE(const char*, curl_easy_strerror, (CURLcode code), (code))
LEXO_ON_USE(struct curl_slist*, curl_slist_append, (struct curl_slist * list, const char* data), (list, data))
LEXO_ON_USE(void, curl_slist_free_all, (struct curl_slist * list), (list))
LEXO_ON_USE(CURLM*, curl_multi_init, (void), ())
LEXO_ON_USE(CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi))
LEXO_ON_USE(CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* curl), (multi, curl))
LEXO_ON_USE(CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* curl), (multi, curl))
LEXO_ON_USE(CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running))
LEXO_ON_USE(CURLMcode, curl_multi_poll,
            (CURLM * multi, struct curl_waitfd extra[], unsigned int count, int timeout, int* numfds),
            (multi, extra, count, timeout, numfds))
LEXO_ON_USE(CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left))
LEXO_ON_USE(const char*, curl_multi_strerror, (CURLMcode code), (code))

// The two taking one more argument of the kind the option names: a long, a
// pointer, a function pointer or a curl_off_t, each passed as one machine
// word, and handed on as such. The enum before the arguments is libcurl's
// own signature, which reads them the same way.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wvarargs"
#endif
#define LEXO_ONE_WORD_MORE(name, Tag)                                                                         \
    extern "C" CURLcode name(CURL* curl, Tag tag, ...) {                                                      \
        using Fn = CURLcode (*)(CURL*, Tag, ...);                                                             \
        static const Fn fn = reinterpret_cast<Fn>(ModuleLoader::SystemSymbol(kCurl, #name));                  \
        va_list args;                                                                                         \
        va_start(args, tag);                                                                                  \
        void* word = va_arg(args, void*);                                                                     \
        va_end(args);                                                                                         \
        return fn(curl, tag, word);                                                                           \
    }

LEXO_ONE_WORD_MORE(curl_easy_setopt, CURLoption)
LEXO_ONE_WORD_MORE(curl_easy_getinfo, CURLINFO)
