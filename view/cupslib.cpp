// The CUPS library, loaded when the program first prints rather than when it
// starts. Linked at start-up, the library and the twenty libraries it brings
// (TLS, Kerberos, service discovery) are mapped, bound and initialised before
// main() on every start, about 5 ms, for a print that most sessions never
// make. These are the functions of the library the program calls, each
// forwarding to the library's own on its first call; where the library cannot
// be loaded, each fails the way the library does without a server (no
// connection, no printer), so a print fails with its message.
#include <cups/cups.h>

#include <dlfcn.h>

namespace {

void* cupsSymbol(const char* name)
{
    static void* const lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    return lib ? dlsym(lib, name) : nullptr;
}

}  // namespace

#define OX_CUPS_FORWARD(ret, fallback, name, params, args)                            \
    ret name params                                                                   \
    {                                                                                 \
        static const auto real = reinterpret_cast<decltype(&name)>(cupsSymbol(#name)); \
        if (!real)                                                                    \
            return fallback;                                                          \
        return real args;                                                             \
    }

OX_CUPS_FORWARD(const char*, nullptr, cupsServer, (void), ())
OX_CUPS_FORWARD(void, void(), cupsSetServer, (const char* server), (server))
OX_CUPS_FORWARD(http_encryption_t, HTTP_ENCRYPTION_IF_REQUESTED, cupsEncryption, (void), ())
OX_CUPS_FORWARD(int, 631, ippPort, (void), ())
OX_CUPS_FORWARD(http_t*, nullptr, httpConnect2,
                (const char* host, int port, http_addrlist_t* addrlist, int family, http_encryption_t encryption,
                 int blocking, int msec, int* cancel),
                (host, port, addrlist, family, encryption, blocking, msec, cancel))
OX_CUPS_FORWARD(void, void(), httpSetTimeout, (http_t * http, double timeout, http_timeout_cb_t cb, void* data),
                (http, timeout, cb, data))
OX_CUPS_FORWARD(void, void(), httpClose, (http_t * http), (http))
OX_CUPS_FORWARD(cups_dest_t*, nullptr, cupsGetNamedDest, (http_t * http, const char* name, const char* instance),
                (http, name, instance))
OX_CUPS_FORWARD(void, void(), cupsFreeDests, (int count, cups_dest_t* dests), (count, dests))
OX_CUPS_FORWARD(cups_dinfo_t*, nullptr, cupsCopyDestInfo, (http_t * http, cups_dest_t* dest), (http, dest))
OX_CUPS_FORWARD(void, void(), cupsFreeDestInfo, (cups_dinfo_t * info), (info))
OX_CUPS_FORWARD(int, 0, cupsGetDestMediaDefault,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* info, unsigned flags, cups_size_t* size),
                (http, dest, info, flags, size))
OX_CUPS_FORWARD(int, count, cupsAddOption, (const char* name, const char* value, int count, cups_option_t** options),
                (name, value, count, options))
OX_CUPS_FORWARD(void, void(), cupsFreeOptions, (int count, cups_option_t* options), (count, options))
OX_CUPS_FORWARD(int, -1, httpGetFd, (http_t * http), (http))
OX_CUPS_FORWARD(ipp_status_t, IPP_STATUS_ERROR_INTERNAL, cupsCreateDestJob,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* info, int* job_id, const char* title,
                 int num_options, cups_option_t* options),
                (http, dest, info, job_id, title, num_options, options))
OX_CUPS_FORWARD(http_status_t, HTTP_STATUS_ERROR, cupsStartDestDocument,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* info, int job_id, const char* docname,
                 const char* format, int num_options, cups_option_t* options, int last_document),
                (http, dest, info, job_id, docname, format, num_options, options, last_document))
OX_CUPS_FORWARD(http_status_t, HTTP_STATUS_ERROR, cupsWriteRequestData,
                (http_t * http, const char* buffer, size_t length), (http, buffer, length))
OX_CUPS_FORWARD(ipp_status_t, IPP_STATUS_ERROR_INTERNAL, cupsFinishDestDocument,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* info), (http, dest, info))
OX_CUPS_FORWARD(ipp_status_t, IPP_STATUS_ERROR_INTERNAL, cupsCancelDestJob,
                (http_t * http, cups_dest_t* dest, int job_id), (http, dest, job_id))
