// PLACEHOLDER: to be replaced by its implementation.
