// replaced by the project document
