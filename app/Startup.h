#pragma once
// Creates the frame and the seven dialogs, in this order, once per run.
void CreateForms();
void DestroyForms();
