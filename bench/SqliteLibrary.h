#pragma once

#include <dlfcn.h>
#include <sqlite3.h>

#include <type_traits>

// The program's queries go through Qt's driver (only the backup and the
// restore's checks call the library itself); the reference runs its
// statements on the same library with no driver between.
struct SqliteLibrary
{
    void *lib = nullptr;
    decltype(&::sqlite3_open_v2) open_v2 = nullptr;
    decltype(&::sqlite3_exec) exec = nullptr;
    decltype(&::sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&::sqlite3_bind_text) bind_text = nullptr;
    decltype(&::sqlite3_bind_double) bind_double = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_reset) reset = nullptr;
    decltype(&::sqlite3_errmsg) errmsg = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;

    bool load()
    {
        lib = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return false;
        const auto sym = [this](auto &fn, const char *name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        return sym(open_v2, "sqlite3_open_v2") && sym(exec, "sqlite3_exec") && sym(prepare_v2, "sqlite3_prepare_v2")
            && sym(bind_text, "sqlite3_bind_text") && sym(bind_double, "sqlite3_bind_double")
            && sym(step, "sqlite3_step") && sym(reset, "sqlite3_reset") && sym(errmsg, "sqlite3_errmsg")
            && sym(finalize, "sqlite3_finalize");
    }
};
