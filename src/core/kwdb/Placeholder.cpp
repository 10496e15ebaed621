// replaced by the keyword database
