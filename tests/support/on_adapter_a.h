#pragma once
// The start both programs' adapter cases share: the window open on adapter A
// (the fixture P's startOnA), warnings shown as messages only, nothing asked
// yet; and the user's steps with adapters: plug one in, pick one in Options.
// P gives startOnA(), chooseAdapter(), settle(), window and responder (see
// adapter_view_cases.h).

#include "tests/emulator/emulated_device.h"

#include <gtest/gtest.h>

#include <memory>

template <typename P> class OnAdapterA : public P {
  protected:
    void SetUp() override {
        P::SetUp();
        if (this->HasFatalFailure()) return;
        a_ = this->startOnA();
        ASSERT_NE(a_, nullptr);
        this->window->ShowWarning = false;
        this->responder.clear();
    }

    void plug(const std::shared_ptr<emu::Adapter>& a) {
        emu::plug(a);
        this->settle();
    }
    // The adapter's item in Options, picked.
    void choose(const std::shared_ptr<emu::Adapter>& a) {
        this->chooseAdapter(this->window->adapterItems(), *a);
    }

    std::shared_ptr<emu::Adapter> a_;
};
