#pragma once
// The process-wide owner of the one application object. Creating a new one
// destroys the previous one, if any.

// Creates a GameApplication and stores it in the owner.
void createApplication();
// Destroys the application object now (the owner is empty afterwards).
void destroyApplication();
