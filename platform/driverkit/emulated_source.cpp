/*
 * Keeps one process-wide hub of plugged devices, unopenable refusals and running emulated sources,
 * all guarded by a single mutex. A source's start() registers it, replays every plugged device and
 * refusal to its sink, then signals enumerated(). After that, plug, unplug and plugUnopenable fan
 * each change out to every registered sink while still holding the mutex, which is workable
 * because sink calls only queue. The match table is ignored here, so each plugged device reaches
 * each running sink.
 */
#include "platform/driverkit/emulated_source.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace driverkit::emulated {
namespace {

class EmulatedSource;

// The bench of plugged devices, shared by every running emulated source.
struct Hub {
    std::mutex mutex;
    std::vector<std::shared_ptr<Device>> devices;
    std::vector<std::shared_ptr<const DkRefusal>> unopenable;
    std::set<EmulatedSource*> sources;
};
Hub& hub() {
    // A function-local static, built on first use and shared by every source and test helper.
    static Hub h;
    return h;
}

class EmulatedSource final : public Source {
  public:
    ~EmulatedSource() override { stop(); }

    // Holding the hub mutex for the whole replay means a concurrent plug lands either in this
    // replay or in a later fan-out, never in both and never in neither.
    uint32_t start(const std::vector<DkMatch>& /*matches*/, Sink* sink) override {
        Hub& h = hub();
        std::lock_guard lock(h.mutex);
        sink_ = sink;
        h.sources.insert(this);
        for (const auto& device : h.devices)
            sink_->attached(device);
        for (const auto& refusal : h.unopenable)
            sink_->refused(*refusal);
        sink_->enumerated();
        return DK_OK;
    }

    void stop() override {
        Hub& h = hub();
        std::lock_guard lock(h.mutex);
        // Once erased, plug and unplug no longer reach this sink; the destructor calls stop() so a
        // destroyed source leaves no dangling pointer in the hub.
        h.sources.erase(this);
        sink_ = nullptr;
    }

    Sink* sink() const { return sink_; }

  private:
    Sink* sink_ = nullptr;
};

} // namespace

std::unique_ptr<Source> makeSource() {
    return std::make_unique<EmulatedSource>();
}

void install() {
    setSourceFactory([] { return makeSource(); });
}

void plug(std::shared_ptr<Device> device) {
    if (!device) return;
    Hub& h = hub();
    std::lock_guard lock(h.mutex);
    // A device already on the bench is ignored, so a repeated plug sends no second attach.
    if (std::find(h.devices.begin(), h.devices.end(), device) != h.devices.end()) return;
    h.devices.push_back(device);
    for (EmulatedSource* s : h.sources)
        s->sink()->attached(device);
}

void unplug(const Device* device) {
    Hub& h = hub();
    std::lock_guard lock(h.mutex);
    auto it = std::find_if(h.devices.begin(), h.devices.end(),
                           [device](const auto& d) { return d.get() == device; });
    if (it == h.devices.end()) return;
    // Keep the device alive until every kit has been told.
    const std::shared_ptr<Device> keep = *it;
    h.devices.erase(it);
    for (EmulatedSource* s : h.sources)
        s->sink()->detached(device);
}

std::shared_ptr<const DkRefusal> plugUnopenable(const DkRefusal& refusal) {
    auto plugged = std::make_shared<const DkRefusal>(refusal);
    Hub& h = hub();
    std::lock_guard lock(h.mutex);
    h.unopenable.push_back(plugged);
    for (EmulatedSource* s : h.sources)
        s->sink()->refused(*plugged);
    return plugged;
}

void unplugUnopenable(const DkRefusal* refusal) {
    Hub& h = hub();
    std::lock_guard lock(h.mutex);
    // Only future starts stop seeing the refusal; no sink is told it went away.
    std::erase_if(h.unopenable, [refusal](const auto& r) { return r.get() == refusal; });
}

void unplugAll() {
    std::vector<std::shared_ptr<Device>> all;
    {
        std::lock_guard lock(hub().mutex);
        all = hub().devices;
        hub().unopenable.clear();
    }
    for (const auto& d : all)
        unplug(d.get());
}

} // namespace driverkit::emulated
