/*
 * Keeps one provider and a list of live managers shared by the whole process. Each manager
 * forwards its permission and start/stop requests to the current provider. Providers push fixes,
 * failures and authorisation changes back through the deliver methods. Those methods hop to the
 * main queue and reach the delegate only if both the manager and the delegate still exist when the
 * block runs. When nothing is installed, a fallback provider answers instead, so every query still
 * has a provider to ask.
 */
#include "zidedova/platform/location/LocationManager.h"

#include <algorithm>

#include "zidedova/platform/dispatch/MainQueue.h"

namespace zidedova::location {

namespace {
// The fallback behind provider() when nothing is installed; its request and start/stop calls are
// the base class's no-ops.
class ServicesDisabledProvider final : public LocationProvider {
public:
    bool locationServicesEnabled() const override { return false; }
    // With services off the platform reports the application as not allowed.
    AuthorizationStatus authorizationStatus() const override { return AuthorizationStatus::denied; }
};

// A function-local static, so it is built on first use; null means no provider has been installed.
std::shared_ptr<LocationProvider>& installed() {
    static std::shared_ptr<LocationProvider> p;
    return p;
}

std::vector<LocationManager*>& registry() {
    static std::vector<LocationManager*> managers;
    return managers;
}
}  // namespace

// Registers the raw pointer and the destructor removes it, so the registry lists only managers
// that have not yet been destroyed.
LocationManager::LocationManager() { registry().push_back(this); }

LocationManager::~LocationManager() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::shared_ptr<LocationProvider> LocationManager::provider() {
    if (installed()) return installed();
    // Built on the first call that finds nothing installed; every later such call returns this
    // same instance.
    static const auto none = std::make_shared<ServicesDisabledProvider>();
    return none;
}

bool LocationManager::hasProvider() { return installed() != nullptr; }

void LocationManager::setProvider(std::shared_ptr<LocationProvider> p) { installed() = std::move(p); }

bool LocationManager::locationServicesEnabled() { return provider()->locationServicesEnabled(); }

AuthorizationStatus LocationManager::authorizationStatus() { return provider()->authorizationStatus(); }

std::vector<std::shared_ptr<LocationManager>> LocationManager::allManagers() {
    std::vector<std::shared_ptr<LocationManager>> out;
    for (auto* m : registry()) {
        // A manager not owned by a shared_ptr, or whose last owner is already gone, gives an empty
        // lock and is skipped.
        if (auto shared = m->weak_from_this().lock()) out.push_back(shared);
    }
    return out;
}

void LocationManager::setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) {
    delegate_ = std::move(delegate);
    // An empty or expired delegate gets no initial status.
    if (delegate_.expired()) return;
    deliverAuthorizationChange(authorizationStatus());
}

void LocationManager::requestAlwaysAuthorization() { provider()->requestAlwaysAuthorization(*this); }
void LocationManager::requestWhenInUseAuthorization() { provider()->requestWhenInUseAuthorization(*this); }

void LocationManager::startUpdatingLocation() {
    // Set before the provider call, and the provider is called again even if already updating;
    // stop calls the provider only while updating_ is true.
    updating_ = true;
    provider()->startUpdatingLocation(*this);
}

void LocationManager::stopUpdatingLocation() {
    if (!updating_) return;
    updating_ = false;
    provider()->stopUpdatingLocation(*this);
}

void LocationManager::deliverLocations(std::vector<Location> locations) {
    // Only a weak reference is captured, so a queued block does not keep the manager alive.
    std::weak_ptr<LocationManager> weak = weak_from_this();
    runOnMainQueue([weak, locations = std::move(locations)] {
        auto self = weak.lock();
        // updating_ is read when the block runs, not when it was queued: a fix queued just before
        // stopUpdatingLocation is dropped. An empty list leaves last_ unchanged.
        if (!self || !self->updating_ || locations.empty()) return;
        self->last_ = locations;
        if (auto d = self->delegate_.lock()) d->didUpdateLocations(*self, locations);
    });
}

void LocationManager::deliverError(LocationError error) {
    std::weak_ptr<LocationManager> weak = weak_from_this();
    runOnMainQueue([weak, error = std::move(error)] {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate_.lock()) d->didFailWithError(*self, error);
    });
}

void LocationManager::deliverAuthorizationChange(AuthorizationStatus status) {
    std::weak_ptr<LocationManager> weak = weak_from_this();
    runOnMainQueue([weak, status] {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate_.lock()) d->didChangeAuthorization(*self, status);
    });
}

// The status is stored before the broadcast, so if this provider is installed, a delegate that
// reads authorizationStatus() in its callback sees the new value.
void ManualLocationProvider::changeAuthorization(AuthorizationStatus newStatus) {
    status = newStatus;
    for (auto& m : LocationManager::allManagers()) m->deliverAuthorizationChange(newStatus);
}

void ManualLocationProvider::deliver(std::vector<Location> locations) {
    // Filtered here at send time, and deliverLocations checks updating_ again when its block runs.
    for (auto& m : LocationManager::allManagers()) {
        if (m->isUpdatingLocation()) m->deliverLocations(locations);
    }
}

void ManualLocationProvider::fail(LocationError error) {
    // Unlike fixes, errors go to every live manager, updating or not.
    for (auto& m : LocationManager::allManagers()) m->deliverError(error);
}

}  // namespace zidedova::location
