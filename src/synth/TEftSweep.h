#pragma once

// A sine oscillator of the coupled form, as the chorus sweeps its reads:
// per sample a -= c × b, then b += a × c (b the sweep). Each step's four
// operations wait on the last step's, so a long run of steps is slow for
// its few instructions; a loop with chains of its own (the reverb's combs)
// can take the steps beside them, and the processor runs both at once.
struct TEftSweep
{
    float a = 0.0f;
    float b = 0.0f;
    float coefficient = 0.0f;

    // One sample's step.
    void Step()
    {
        a -= coefficient * b;
        b += a * coefficient;
    }

    // n samples' steps.
    void Run (int n)
    {
        for (int s = 0; s < n; ++s)
            Step();
    }
};
