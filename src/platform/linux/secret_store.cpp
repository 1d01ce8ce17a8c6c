/*
 * Keeps credentials in the desktop's Secret Service through libsecret, each one an item of the
 * default collection found by a service and an account attribute under one schema. Reads, writes
 * and removals each run as a blocking libsecret call through DetachedCalls, each with a
 * cancellable of its own that is handed over together with a function that cancels it. Calls never
 * unlock the collection: only offer_unlock, once per store, starts a detached prompt thread
 * bounded by a Watchdog, and close shuts the calls and withdraws that prompt.
 */
#include "platform/linux/secret_store.hpp"

#include <libsecret/secret.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>

namespace velka::platform {
namespace {

constexpr const char* kServiceAttribute = "service";
constexpr const char* kAccountAttribute = "account";
constexpr const char* kContentType = "text/plain";

const SecretSchema* credential_schema() {
    // Built once on first use as a function-local static, so every item is created and searched
    // under the same schema; the zero-filled rest of the attribute array ends its list.
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "com.tamrahallorine.velka.launcher.Credential";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {kServiceAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {kAccountAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// Deleters for the GLib objects the calls return with a reference, so every early return releases
// them.
struct ObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
template <class T>
using ObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct ErrorFree {
    void operator()(GError* error) const {
        if (error) g_error_free(error);
    }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct HashTableUnref {
    void operator()(GHashTable* table) const {
        if (table) g_hash_table_unref(table);
    }
};

struct ValueUnref {
    void operator()(SecretValue* value) const {
        if (value) secret_value_unref(value);
    }
};

// Frees the list and drops the reference each item in it holds.
struct ItemListFree {
    void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
};
using ItemList = std::unique_ptr<GList, ItemListFree>;

using Cancellable = std::shared_ptr<GCancellable>;

// Shared rather than unique so that the call's work and its cancel function can each keep the
// cancellable alive, whichever of them ends last.
Cancellable new_cancellable() {
    return Cancellable(g_cancellable_new(), ObjectUnref{});
}

// Cancels `cancellable` when `limit` passes before the watchdog is destroyed. The libsecret calls run
// their own private main loops, so a GLib timeout source would never be dispatched; a thread is the one
// clock that ticks whatever the call is doing.
class Watchdog {
  public:
    // The thread sleeps until `limit` passes or its stop token is asked to stop; the predicate
    // never holds, so only those two end the wait. std::jthread asks for stop and joins when
    // destroyed, so a watchdog destroyed in time cancels nothing.
    Watchdog(Cancellable cancellable, std::chrono::milliseconds limit)
        : thread_([cancellable = std::move(cancellable), limit](std::stop_token stop) {
              std::mutex mutex;
              std::condition_variable_any wake;
              std::unique_lock lock(mutex);
              wake.wait_for(lock, stop, limit, [] { return false; });
              if (!stop.stop_requested()) g_cancellable_cancel(cancellable.get());
          }) {}
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::jthread thread_;
};

CredentialError error_of(CredentialErrorKind kind, std::string_view what, const GError* error,
                         GCancellable* cancellable) {
    std::string text(what);
    // Cancellation wins over the library's message: a call given up reads, for example, "no Secret
    // Service: given up".
    if (g_cancellable_is_cancelled(cancellable)) {
        text += ": given up";
    } else if (error && error->message) {
        text += ": ";
        text += error->message;
    }
    return {kind, std::move(text)};
}

// Why a call has no answer of its own.
CredentialError unanswered(CallFailure failure) {
    // A timeout, a busy store or a closed one all leave the credential out of reach, so they count
    // as inaccessible; only a failed call is a failure.
    switch (failure) {
        case CallFailure::timed_out:
            return {CredentialErrorKind::inaccessible, "the Secret Service did not answer in time"};
        case CallFailure::busy:
            return {CredentialErrorKind::inaccessible, "the Secret Service did not answer a recent call"};
        case CallFailure::closed:
            return {CredentialErrorKind::inaccessible, "the credential store is closed"};
        case CallFailure::failed:
            break;
    }
    return {CredentialErrorKind::failure, "the call to the Secret Service failed"};
}

std::unique_ptr<GHashTable, HashTableUnref> attributes_of(const CredentialName& name) {
    // The table borrows the texts: `name` outlives every use of it.
    std::unique_ptr<GHashTable, HashTableUnref> table(g_hash_table_new(g_str_hash, g_str_equal));
    // No destroy functions are given, so the table frees neither keys nor values; the casts only
    // fit the gpointer parameters.
    g_hash_table_insert(table.get(), const_cast<char*>(kServiceAttribute),
                        const_cast<char*>(name.service.c_str()));
    g_hash_table_insert(table.get(), const_cast<char*>(kAccountAttribute),
                        const_cast<char*>(name.account.c_str()));
    return table;
}

struct DefaultCollection {
    ObjectPtr<SecretService> service;
    ObjectPtr<SecretCollection> collection;
};

// The default collection, locked or not.
Result<DefaultCollection, CredentialError> find_default_collection(GCancellable* cancellable) {
    GError* raw = nullptr;
    // SECRET_SERVICE_OPEN_SESSION sets up the session that secret values travel over.
    ObjectPtr<SecretService> service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable, &raw));
    ErrorPtr error(raw);
    if (!service)
        return fail(
            error_of(CredentialErrorKind::inaccessible, "no Secret Service", error.get(), cancellable));

    // Cleared before reuse, since a GError out-parameter must be null when a call is made.
    raw = nullptr;
    ObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
        service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, &raw));
    error.reset(raw);
    if (!collection) {
        return fail(
            error_of(CredentialErrorKind::inaccessible, "no default collection", error.get(), cancellable));
    }
    return DefaultCollection{std::move(service), std::move(collection)};
}

// The default collection, open for use: a locked one is never unlocked here.
Result<DefaultCollection, CredentialError> open_default_collection(GCancellable* cancellable) {
    auto store = find_default_collection(cancellable);
    // A failed lookup passes through unchanged; only a found but locked collection becomes a new
    // error.
    if (store && secret_collection_get_locked(store->collection.get()))
        return fail(CredentialError{CredentialErrorKind::inaccessible, "the default collection is locked"});
    return store;
}

// The start-up prompt: unlocks a locked default collection with the desktop's prompt, withdrawn (as far
// as libsecret lets it) after `limit`. Nobody waits for it.
void unlock_default_collection(const Cancellable& cancellable, std::chrono::milliseconds limit) {
    // Declared first, so it is destroyed last: the limit covers the lookup and the prompt, and its
    // thread is joined before returning.
    Watchdog watchdog(cancellable, limit);
    auto store = find_default_collection(cancellable.get());
    if (!store || !secret_collection_get_locked(store->collection.get())) return;
    // A one-node list on the stack holding only the collection, which is all the unlock is asked
    // for.
    GList objects{store->collection.get(), nullptr, nullptr};
    GError* raw = nullptr;
    secret_service_unlock_sync(store->service.get(), &objects, cancellable.get(), nullptr, &raw);
    // The outcome is dropped: a collection still locked makes later calls answer inaccessible.
    ErrorPtr error(raw);
}

Result<ItemList, CredentialError> find_items(const DefaultCollection& store, const CredentialName& name,
                                             SecretSearchFlags flags, GCancellable* cancellable) {
    auto attributes = attributes_of(name);
    GError* raw = nullptr;
    // SECRET_SEARCH_ALL asks for every matching item, not just the first;
    // SECRET_SEARCH_LOAD_SECRETS, when passed, fetches their values in the same search.
    ItemList items(secret_collection_search_sync(
        store.collection.get(), credential_schema(), attributes.get(),
        static_cast<SecretSearchFlags>(flags | SECRET_SEARCH_ALL), cancellable, &raw));
    ErrorPtr error(raw);
    // No match and no error gives a null list, which the callers turn into "missing".
    if (error) return fail(error_of(CredentialErrorKind::failure, "search failed", error.get(), cancellable));
    return items;
}

bool is_utf8(const gchar* data, gsize length) {
    return g_utf8_validate_len(data, length, nullptr);
}

// The calls themselves, each on the thread that DetachedCalls gives it; they own their arguments.

Result<std::string, CredentialError> read_secret(const CredentialName& name, GCancellable* cancellable) {
    auto store = open_default_collection(cancellable);
    if (!store) return fail(std::move(store).error());
    auto items = find_items(*store, name, SECRET_SEARCH_LOAD_SECRETS, cancellable);
    if (!items) return fail(std::move(items).error());
    if (!items->get()) return fail(CredentialError{CredentialErrorKind::missing, "no such credential"});

    // Only the first match is read when several share the name.
    auto* item = static_cast<SecretItem*>(items->get()->data);
    std::unique_ptr<SecretValue, ValueUnref> value(secret_item_get_secret(item));
    // A null value means the secret was not loaded with the search; it is reported as locked.
    if (!value) return fail(CredentialError{CredentialErrorKind::inaccessible, "the credential is locked"});
    gsize length = 0;
    const gchar* data = secret_value_get(value.get(), &length);
    if (!data || !is_utf8(data, length))
        return fail(CredentialError{CredentialErrorKind::malformed, "the stored secret is not UTF-8 text"});
    return std::string(data, length);
}

Result<Ok, CredentialError> write_secret(const CredentialName& name, const std::string& secret,
                                         GCancellable* cancellable) {
    auto store = open_default_collection(cancellable);
    if (!store) return fail(std::move(store).error());

    auto attributes = attributes_of(name);
    std::unique_ptr<SecretValue, ValueUnref> value(
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), kContentType));
    // The item's visible label is the service name alone.
    const std::string label = name.service;
    GError* raw = nullptr;
    // SECRET_ITEM_CREATE_REPLACE replaces an item with the same attributes instead of adding a
    // second one.
    ObjectPtr<SecretItem> item(secret_item_create_sync(store->collection.get(), credential_schema(),
                                                       attributes.get(), label.c_str(), value.get(),
                                                       SECRET_ITEM_CREATE_REPLACE, cancellable, &raw));
    ErrorPtr error(raw);
    if (!item) {
        return fail(error_of(CredentialErrorKind::failure, "storing the credential failed", error.get(),
                             cancellable));
    }
    return Ok{};
}

Result<Ok, CredentialError> remove_secret(const CredentialName& name, GCancellable* cancellable) {
    auto store = open_default_collection(cancellable);
    if (!store) return fail(std::move(store).error());
    auto items = find_items(*store, name, SECRET_SEARCH_NONE, cancellable);
    if (!items) return fail(std::move(items).error());
    if (!items->get()) return fail(CredentialError{CredentialErrorKind::missing, "no such credential"});

    // Deletes every match; the first failure stops the loop, and items already deleted stay
    // deleted.
    for (GList* node = items->get(); node; node = node->next) {
        GError* raw = nullptr;
        const bool deleted = secret_item_delete_sync(static_cast<SecretItem*>(node->data), cancellable, &raw);
        ErrorPtr error(raw);
        if (!deleted) {
            return fail(error_of(CredentialErrorKind::failure, "deleting the credential failed", error.get(),
                                 cancellable));
        }
    }
    return Ok{};
}

// Runs one call of the store with its own cancellable, fired when the caller stops waiting.
template <class T>
Result<T, CredentialError> bounded(DetachedCalls& calls,
                                   std::function<Result<T, CredentialError>(GCancellable*)> call) {
    Cancellable cancellable = new_cancellable();
    // The work holds its own copies of the call and the cancellable, so they stay usable for as
    // long as the work itself is kept.
    std::function<Result<T, CredentialError>()> work = [cancellable, call = std::move(call)] {
        return call(cancellable.get());
    };
    auto answer = calls.run<Result<T, CredentialError>>(
        std::move(work), [cancellable] { g_cancellable_cancel(cancellable.get()); });
    // No answer of the call's own: the kind of failure becomes a credential error.
    if (!answer) return fail(unanswered(answer.error()));
    return std::move(answer).value();
}

}  // namespace

// Held through a shared_ptr so that the detached prompt thread keeps its cancellable alive even
// after the store is gone.
struct SecretServiceStore::Prompt {
    Cancellable cancellable = new_cancellable();
};

SecretServiceStore::SecretServiceStore() : SecretServiceStore(Options{}) {}
SecretServiceStore::SecretServiceStore(Options options)
    : options_(options),
      calls_(options.call_timeout, options.pause_after_timeout),
      prompt_(std::make_shared<Prompt>()) {}

SecretServiceStore::~SecretServiceStore() {
    close();
}

Result<std::string, CredentialError> SecretServiceStore::read(const CredentialName& name) {
    // `name` is captured by copy, so the call owns its argument on the thread it runs on.
    return bounded<std::string>(calls_,
                                [name](GCancellable* cancellable) { return read_secret(name, cancellable); });
}

Result<Ok, CredentialError> SecretServiceStore::write(const CredentialName& name, std::string_view secret) {
    // The secret is copied into a std::string, since the text the view points at may be gone
    // before the call runs.
    return bounded<Ok>(calls_, [name, secret = std::string(secret)](GCancellable* cancellable) {
        return write_secret(name, secret, cancellable);
    });
}

Result<Ok, CredentialError> SecretServiceStore::remove(const CredentialName& name) {
    return bounded<Ok>(calls_,
                       [name](GCancellable* cancellable) { return remove_secret(name, cancellable); });
}

void SecretServiceStore::offer_unlock() {
    // Only the first call starts a prompt; the atomic exchange makes that hold across threads.
    if (unlock_offered_.exchange(true)) return;
    try {
        // Captures the shared Prompt rather than `this`, because the thread is detached and may
        // outlive the store.
        std::thread([prompt = prompt_, limit = options_.prompt_timeout] {
            unlock_default_collection(prompt->cancellable, limit);
        }).detach();
    } catch (const std::system_error&) {
        // No thread, no prompt: the calls answer "inaccessible" while the collection stays locked.
    }
}

void SecretServiceStore::close() {
    // Stops the calls first, then withdraws a prompt that may still be showing.
    calls_.close();
    g_cancellable_cancel(prompt_->cancellable.get());
}

}  // namespace velka::platform
