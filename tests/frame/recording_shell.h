#pragma once

#include "platform/null_services.h"

#include <QImage>

#include <vector>

namespace knuspolin::testing {

// A window that remembers every frame presented to it, with its scale, and
// whose client area is what the test says.
class RecordingShell final : public NullShell {
public:
    struct Presented {
        QImage frame;
        FrameScale scale;
    };

    Size clientSize() override { return client; }
    void presentFrame(const Surface& frame, FrameScale scale) override {
        presented.push_back(Presented{frame.image().copy(), scale});
    }

    Size client{900, 450};
    std::vector<Presented> presented;
};

}  // namespace knuspolin::testing
