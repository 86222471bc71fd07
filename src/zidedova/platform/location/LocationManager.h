#pragma once
// Location services. A manager reports fixes, failures and authorisation
// changes to its delegate (held weakly) on the main queue. Where fixes come
// from is a provider that a host or a test installs; without one the device
// has no location: services read as disabled and the application as not
// allowed, so nothing is ever delivered.

#include <memory>
#include <string>
#include <vector>

namespace zidedova::location {

enum class AuthorizationStatus { notDetermined, restricted, denied, authorizedAlways, authorizedWhenInUse };

struct Coordinate2D {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const Coordinate2D&) const = default;
};

struct Location {
    Coordinate2D coordinate;
    double horizontalAccuracy = 0;
    double timestamp = 0;
};

struct LocationError {
    enum Code { locationUnknown = 0, denied = 1, network = 2 };
    int code = locationUnknown;
    std::string message;
};

// Accuracy values in metres; the negative ones are the platform's markers.
inline constexpr double kLocationAccuracyBestForNavigation = -2;
inline constexpr double kLocationAccuracyBest = -1;
inline constexpr double kLocationAccuracyNearestTenMeters = 10;
inline constexpr double kDistanceFilterNone = -1;

class LocationManager;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) {}
    virtual void didFailWithError(LocationManager& manager, const LocationError& error) {}
    virtual void didChangeAuthorization(LocationManager& manager, AuthorizationStatus status) {}
};

// The source of fixes and permissions behind every manager.
class LocationProvider {
public:
    virtual ~LocationProvider() = default;
    virtual bool locationServicesEnabled() const = 0;
    virtual AuthorizationStatus authorizationStatus() const = 0;
    virtual void requestAlwaysAuthorization(LocationManager& manager) {}
    virtual void requestWhenInUseAuthorization(LocationManager& manager) {}
    virtual void startUpdatingLocation(LocationManager& manager) {}
    virtual void stopUpdatingLocation(LocationManager& manager) {}
};

class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    static std::shared_ptr<LocationManager> create() { return std::make_shared<LocationManager>(); }
    LocationManager();
    ~LocationManager();

    static bool locationServicesEnabled();
    static AuthorizationStatus authorizationStatus();
    // Replaces the provider for every manager; null restores the default.
    static void setProvider(std::shared_ptr<LocationProvider> provider);
    static std::shared_ptr<LocationProvider> provider();
    // Whether a host or a test installed a provider: without one no setting
    // or permission can give a fix.
    static bool hasProvider();

    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
    // As the platform does, a new delegate hears the current authorisation
    // status soon after (on the main queue).
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate);

    double desiredAccuracy() const { return desiredAccuracy_; }
    void setDesiredAccuracy(double accuracy) { desiredAccuracy_ = accuracy; }
    double distanceFilter() const { return distanceFilter_; }
    void setDistanceFilter(double metres) { distanceFilter_ = metres; }

    void requestAlwaysAuthorization();
    void requestWhenInUseAuthorization();
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }
    // The last fix delivered to this manager.
    const std::vector<Location>& lastLocations() const { return last_; }

    // Deliveries from a provider; each reaches the delegate on the main queue.
    // Fixes reach only a manager that is updating.
    void deliverLocations(std::vector<Location> locations);
    void deliverError(LocationError error);
    void deliverAuthorizationChange(AuthorizationStatus status);

    // Every manager alive now (providers broadcast to them).
    static std::vector<std::shared_ptr<LocationManager>> allManagers();

private:
    std::weak_ptr<LocationManagerDelegate> delegate_;
    double desiredAccuracy_ = kLocationAccuracyBest;
    double distanceFilter_ = kDistanceFilterNone;
    bool updating_ = false;
    std::vector<Location> last_;
};

// A provider a host or test drives by hand: it holds the enabled flag and
// status, records requests, and delivers what it is told to.
class ManualLocationProvider : public LocationProvider {
public:
    bool servicesEnabled = true;
    AuthorizationStatus status = AuthorizationStatus::notDetermined;
    int alwaysAuthorizationRequests = 0;
    int whenInUseAuthorizationRequests = 0;
    int startCount = 0;
    int stopCount = 0;

    bool locationServicesEnabled() const override { return servicesEnabled; }
    AuthorizationStatus authorizationStatus() const override { return status; }
    void requestAlwaysAuthorization(LocationManager&) override { ++alwaysAuthorizationRequests; }
    void requestWhenInUseAuthorization(LocationManager&) override { ++whenInUseAuthorizationRequests; }
    void startUpdatingLocation(LocationManager&) override { ++startCount; }
    void stopUpdatingLocation(LocationManager&) override { ++stopCount; }

    // The person answers the permission question: every manager hears it.
    void changeAuthorization(AuthorizationStatus newStatus);
    // A fix for every manager that is updating.
    void deliver(std::vector<Location> locations);
    void fail(LocationError error);
};

}  // namespace zidedova::location
