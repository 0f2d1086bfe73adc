#pragma once
// Game time, advanced by the scene's frame. Scaled values follow timeScale; unscaled ones do not.
namespace tw {

struct Time {
    static inline float deltaTime = 0.0f;          // scaled; fixedDeltaTime inside FixedUpdate
    static inline float unscaledDeltaTime = 0.0f;
    static inline double time = 0.0;               // scaled seconds since start
    static inline double unscaledTime = 0.0;
    static inline double fixedTime = 0.0;
    static inline float timeScale = 1.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // caps the fixed steps of one long frame
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        time = unscaledTime = fixedTime = 0.0;
        timeScale = 1.0f;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.0f / 3.0f;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace tw
