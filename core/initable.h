// Pooled components hear each take and each return.
#pragma once

class IInitable {
public:
    virtual ~IInitable() = default;
    // After the copy was placed and activated.
    virtual void Init() = 0;
    // After the copy was deactivated.
    virtual void DeInit() = 0;
};
