#include "platform/linux/secret_store.hpp"

#include <libsecret/secret.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace velka::platform {
namespace {

constexpr const char* kServiceAttribute = "service";
constexpr const char* kAccountAttribute = "account";
constexpr const char* kContentType = "text/plain";

const SecretSchema* credential_schema() {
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

struct ItemListFree {
    void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
};
using ItemList = std::unique_ptr<GList, ItemListFree>;

// Cancels the call's GCancellable when `limit` passes before the call is over. The libsecret calls run
// their own private main loops, so a GLib timeout source would never be dispatched; a thread is the one
// clock that ticks whatever the call is doing.
class Watchdog {
  public:
    Watchdog(GCancellable* cancellable, std::chrono::milliseconds limit)
        : cancellable_(G_CANCELLABLE(g_object_ref(cancellable))),
          thread_([cancellable = cancellable_, limit](std::stop_token stop) {
              std::mutex mutex;
              std::condition_variable_any wake;
              std::unique_lock lock(mutex);
              wake.wait_for(lock, stop, limit, [] { return false; });
              if (!stop.stop_requested()) g_cancellable_cancel(cancellable);
          }) {}
    ~Watchdog() {
        thread_.request_stop();
        thread_.join();
        g_object_unref(cancellable_);
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    GCancellable* cancellable_;
    std::jthread thread_;
};

// One bounded call: its cancellable and the watchdog that fires it.
class BoundedCall {
  public:
    explicit BoundedCall(std::chrono::milliseconds limit)
        : cancellable_(g_cancellable_new()), watchdog_(cancellable_.get(), limit) {}
    GCancellable* cancellable() const { return cancellable_.get(); }
    bool timed_out() const { return g_cancellable_is_cancelled(cancellable_.get()); }

  private:
    ObjectPtr<GCancellable> cancellable_;
    Watchdog watchdog_;
};

CredentialError error_of(CredentialErrorKind kind, std::string_view what, const GError* error,
                         const BoundedCall& call) {
    std::string text(what);
    if (call.timed_out()) {
        text += ": timed out";
    } else if (error && error->message) {
        text += ": ";
        text += error->message;
    }
    return {kind, std::move(text)};
}

std::unique_ptr<GHashTable, HashTableUnref> attributes_of(const CredentialName& name) {
    // The table borrows the texts: `name` outlives every use of it.
    std::unique_ptr<GHashTable, HashTableUnref> table(g_hash_table_new(g_str_hash, g_str_equal));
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

Result<DefaultCollection, CredentialError> open_default_collection(const SecretServiceStore::Options& options,
                                                                   const BoundedCall& call) {
    GError* raw = nullptr;
    ObjectPtr<SecretService> service(
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, call.cancellable(), &raw));
    ErrorPtr error(raw);
    if (!service)
        return fail(error_of(CredentialErrorKind::inaccessible, "no Secret Service", error.get(), call));

    raw = nullptr;
    ObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
        service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, call.cancellable(), &raw));
    error.reset(raw);
    if (!collection) {
        return fail(error_of(CredentialErrorKind::inaccessible, "no default collection", error.get(), call));
    }

    if (secret_collection_get_locked(collection.get())) {
        if (!options.may_prompt) {
            return fail(
                CredentialError{CredentialErrorKind::inaccessible, "the default collection is locked"});
        }
        BoundedCall prompt(options.prompt_timeout);
        GList objects{collection.get(), nullptr, nullptr};
        raw = nullptr;
        secret_service_unlock_sync(service.get(), &objects, prompt.cancellable(), nullptr, &raw);
        error.reset(raw);
        if (secret_collection_get_locked(collection.get())) {
            return fail(error_of(CredentialErrorKind::inaccessible, "the default collection stayed locked",
                                 error.get(), prompt));
        }
    }
    return DefaultCollection{std::move(service), std::move(collection)};
}

Result<ItemList, CredentialError> find_items(const DefaultCollection& store, const CredentialName& name,
                                             SecretSearchFlags flags, const BoundedCall& call) {
    auto attributes = attributes_of(name);
    GError* raw = nullptr;
    ItemList items(secret_collection_search_sync(
        store.collection.get(), credential_schema(), attributes.get(),
        static_cast<SecretSearchFlags>(flags | SECRET_SEARCH_ALL), call.cancellable(), &raw));
    ErrorPtr error(raw);
    if (error) return fail(error_of(CredentialErrorKind::failure, "search failed", error.get(), call));
    return items;
}

bool is_utf8(const gchar* data, gsize length) {
    return g_utf8_validate_len(data, length, nullptr);
}

}  // namespace

SecretServiceStore::SecretServiceStore() : SecretServiceStore(Options{}) {}
SecretServiceStore::SecretServiceStore(Options options) : options_(options) {}

Result<std::string, CredentialError> SecretServiceStore::read(const CredentialName& name) {
    BoundedCall call(options_.call_timeout);
    auto store = open_default_collection(options_, call);
    if (!store) return fail(std::move(store).error());
    auto items = find_items(*store, name, SECRET_SEARCH_LOAD_SECRETS, call);
    if (!items) return fail(std::move(items).error());
    if (!items->get()) return fail(CredentialError{CredentialErrorKind::missing, "no such credential"});

    auto* item = static_cast<SecretItem*>(items->get()->data);
    std::unique_ptr<SecretValue, ValueUnref> value(secret_item_get_secret(item));
    if (!value) return fail(CredentialError{CredentialErrorKind::inaccessible, "the credential is locked"});
    gsize length = 0;
    const gchar* data = secret_value_get(value.get(), &length);
    if (!data || !is_utf8(data, length))
        return fail(CredentialError{CredentialErrorKind::malformed, "the stored secret is not UTF-8 text"});
    return std::string(data, length);
}

Result<Ok, CredentialError> SecretServiceStore::write(const CredentialName& name, std::string_view secret) {
    BoundedCall call(options_.call_timeout);
    auto store = open_default_collection(options_, call);
    if (!store) return fail(std::move(store).error());

    auto attributes = attributes_of(name);
    std::unique_ptr<SecretValue, ValueUnref> value(
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), kContentType));
    const std::string label = name.service;
    GError* raw = nullptr;
    ObjectPtr<SecretItem> item(secret_item_create_sync(store->collection.get(), credential_schema(),
                                                       attributes.get(), label.c_str(), value.get(),
                                                       SECRET_ITEM_CREATE_REPLACE, call.cancellable(), &raw));
    ErrorPtr error(raw);
    if (!item)
        return fail(
            error_of(CredentialErrorKind::failure, "storing the credential failed", error.get(), call));
    return Ok{};
}

Result<Ok, CredentialError> SecretServiceStore::remove(const CredentialName& name) {
    BoundedCall call(options_.call_timeout);
    auto store = open_default_collection(options_, call);
    if (!store) return fail(std::move(store).error());
    auto items = find_items(*store, name, SECRET_SEARCH_NONE, call);
    if (!items) return fail(std::move(items).error());
    if (!items->get()) return fail(CredentialError{CredentialErrorKind::missing, "no such credential"});

    for (GList* node = items->get(); node; node = node->next) {
        GError* raw = nullptr;
        const bool deleted =
            secret_item_delete_sync(static_cast<SecretItem*>(node->data), call.cancellable(), &raw);
        ErrorPtr error(raw);
        if (!deleted) {
            return fail(
                error_of(CredentialErrorKind::failure, "deleting the credential failed", error.get(), call));
        }
    }
    return Ok{};
}

}  // namespace velka::platform
