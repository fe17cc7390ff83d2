#include "hero/transformer.h"

using namespace engine;

ENGINE_TYPE(Transformer, Behaviour)

void Transformer::Describe(TypeBuilder<Transformer>&) {}

void Transformer::Transform() {}

void Transformer::ResetToRobotForm() { currentForm = TransformerForm::Robot; }
